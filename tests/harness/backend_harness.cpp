// The harness backend: the game library without a system driver, time that
// advances only when a waiting loop asks, keys from the test.
#define ALLEGRO312_KEEP_41_NAMES
#include <cerrno>
#include <cstdlib>
#include <deque>

#include "harness.h"
#include "harness_state.h"
#include "platform/allegro312.h"
#include "platform/backend.h"
#include "platform/internal/display/window_scale.h"
#include "platform/internal/input/keyboard_rules.h"
#include "platform/settings/registry.h"
#include "platform/time/quit_request.h"

const char* const kBackendName = "test-harness";

namespace harness {
std::vector<SoundEvent> sounds;
std::vector<MidiEvent> midis;
std::vector<FadeEvent> fades;
std::function<void(int)> on_wait;
std::function<void(long)> on_tick;
std::function<void(const char*)> on_event;
bool sound_card = true;
DesktopArea desktop_area{1920, 1080};
long tick_limit = 50L * 1000 * 1000;

namespace detail {
bool system_installed = false;
bool window = false;
long sim_clock = 0;
bool timeout = false;
bool held_clock = false;
bool paused_song = false;
std::deque<int> key_buffer;
}  // namespace detail
}  // namespace harness

namespace {
bool timer_running = false;  // install_int_ex started the frame timer
long timer_ticks = 0;        // simulated ticks the timer counted (none while held)
}  // namespace

using namespace harness;
using namespace harness::detail;

namespace {
void event(const char* call)
{
    if (on_event) on_event(call);
}

int hook_keypressed() { return key_buffer.empty() ? 0 : 1; }

int hook_readkey()
{
    if (key_buffer.empty()) return 0;
    int k = key_buffer.front();
    key_buffer.pop_front();
    return k;
}
}  // namespace

int z312_allegro_init()
{
    if (system_installed) return 0;
    set_uformat(U_ASCII);
    int r = install_allegro(SYSTEM_NONE, &errno, atexit);
    system_installed = r == 0;
    return r;
}

void z312_allegro_exit()
{
    // The library stays installed for the next test; only the screen goes.
    if (window) {
        destroy_bitmap(screen);
        screen = nullptr;
        window = false;
    }
}

int z312_install_timer() { return 0; }

int z312_install_keyboard()
{
    install_keyboard_hooks(hook_keypressed, hook_readkey);
    keyboard_rules_start();
    return 0;
}

int z312_install_mouse() { return -1; }

int z312_install_int_ex(void (*)(), long)
{
    timer_running = true;
    return 0;
}

int64_t backend_timer_ticks() { return timer_ticks; }

int z312_set_gfx_mode(int, int w, int h, int, int)
{
    if (window) destroy_bitmap(screen);
    screen = create_bitmap_ex(8, w, h);
    clear_bitmap(screen);
    window = true;
    tell_window_scales(w, h, setting_yes(Setting::aspect), desktop_area);
    return 0;
}

int z312_install_sound(int, int, const char*)
{
    if (!sound_card) return -1;
    static bool installed = install_sound(DIGI_NONE, MIDI_NONE, nullptr) == 0;
    return installed ? 0 : -1;
}

int z312_load_midi_patches() { return 0; }

void z312_set_palette(const RGB* p) { set_palette(p); }

// A fade ends on its target palette; the harness skips the steps between.
void z312_fade_in(const RGB* p, int speed)
{
    fades.push_back({sim_clock, true, speed});
    set_palette(p);
    event("fade_in");
}

void z312_fade_out(int speed)
{
    fades.push_back({sim_clock, false, speed});
    set_palette(black_palette);
    event("fade_out");
}

int z312_play_sample(const SAMPLE* spl, int vol, int pan, int freq, int loop)
{
    sounds.push_back({sim_clock, spl, vol, pan, freq, loop});
    event("play_sample");
    return 0;
}

// A song "plays" until the test sets midi_pos negative or stops it.
int z312_play_midi(MIDI* midi, int loop)
{
    midis.push_back({sim_clock, midi, loop, false});
    midi_pos = midi ? 0 : -1;
    event("play_midi");
    return 0;
}

void z312_stop_midi()
{
    midis.push_back({sim_clock, nullptr, 0, true});
    midi_pos = -1;
    event("stop_midi");
}

void z312_midi_pause()
{
    paused_song = true;
    event("midi_pause");
}

void z312_midi_resume()
{
    paused_song = false;
    event("midi_resume");
}

// Simulated time goes on while the clock is held; only the ticks stop.
void tick_clock_hold(bool held) { held_clock = held; }

void wake_waiting_loop() {}

bool backend_has_window() { return window; }

void backend_shown_palette(RGB* out) { get_palette(out); }

std::string backend_pad_name() { return ""; }

DesktopArea backend_desktop_area() { return harness::desktop_area; }

int backend_console_key() { return 0; }

void backend_wait_begin(int ticks)
{
    if (on_wait) on_wait(ticks);
}

void backend_poll_input() {}

void backend_present() {}

void backend_sleep()
{
    ++sim_clock;
    if (timer_running && !held_clock) ++timer_ticks;
    if (on_tick) on_tick(sim_clock);
    if (sim_clock >= tick_limit) {
        timeout = true;
        request_quit();
    }
}
