#include "harness.h"
#include "harness_state.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/internal/input/keyboard_rules.h"
#include "platform/internal/input/pad_input.h"
#include "platform/time/game_pause.h"
#include "platform/time/quit_request.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "shell/tick_timer.h"

namespace harness {
using namespace detail;

void reset()
{
    sounds.clear();
    midis.clear();
    fades.clear();
    on_wait = nullptr;
    on_tick = nullptr;
    on_event = nullptr;
    draws = 0;
    replaced_draws.clear();
    sound_card = true;
    desktop_area = DesktopArea{1920, 1080};
    tick_limit = 50L * 1000 * 1000;
    sim_clock = 0;
    timeout = false;
    key_buffer.clear();
    clear_keybuf();  // the library's own buffer, where the pad's presses go
    for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
    clear_quit_request();
    keyboard_rules_reset();
    pause_reset();
    pad_input_reset();
    detail::held_clock = false;
    detail::paused_song = false;
    tick_count = 0;
    midi_pos = -1;
}

// With sound_card set to false after reset and before this call, the sound install fails and both
// music and sound are switched off.
void start_graphics()
{
    install_game_library();
    // What loading decides about sound, for the stand-in resources that skip
    // loading.
    if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0)
        music_enabled = sound_enabled = 0;
    if (buffer) destroy_bitmap(buffer);  // an earlier test's
    start_graphics_phase();
}

long now() { return sim_clock; }
bool timed_out() { return timeout; }

// Packs the scancode above the low byte: scancode 3 with ascii 0x41 queues 0x341. The mask keeps a
// negative or wide ascii value out of the scancode bits.
void press(int scancode, int ascii) { key_buffer.push_back(scancode << 8 | (ascii & 0xFF)); }

void hold(int scancode, bool into_buffer)
{
    key[scancode] = 1;
    if (into_buffer) press(scancode, 0);
}

void release(int scancode) { key[scancode] = 0; }

size_t keys_waiting() { return key_buffer.size(); }

// Unlike hold, this goes through the keyboard rules, which decide whether the press is queued and
// under which scancode; pair it with key_up so the rules see the release too.
void key_down(int scancode, int ascii)
{
    key[scancode] = -1;
    if (keyboard_down(scancode) && keyboard_buffer_accepts(scancode))
        press(keyboard_buffered_scancode(scancode), ascii);
}

void key_up(int scancode)
{
    key[scancode] = 0;
    keyboard_up(scancode);
}

bool ticks_held() { return detail::held_clock; }
bool song_paused() { return detail::paused_song; }

std::vector<int> keys_in_buffer() { return {key_buffer.begin(), key_buffer.end()}; }

void stop() { request_quit(); }

// Returns true only if the screen ended with no quit pending. Either quit path clears the request,
// so it cannot end the next run; other exceptions pass through to the caller.
bool run(const std::function<void()>& screen)
{
    try {
        screen();
    } catch (const QuitRequest&) {
        clear_quit_request();
        return false;
    }
    // A screen that ends at once on a request to quit returns normally: the
    // request stopped it all the same.
    if (quit_requested()) {
        clear_quit_request();
        return false;
    }
    return true;
}

void place_random(unsigned n)
{
    srandom(1);
    for (unsigned i = 0; i < n; ++i) random();
    // Zeroed after the skipping, so draw 0 is the first one after the n skipped values.
    draws = 0;
    replaced_draws.clear();
}

// Reads one byte per pixel, so the bitmap must be 8 bits deep. Width and height are not mixed in.
uint64_t hash(const BITMAP* bmp)
{
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) {
            h ^= bmp->line[y][x];
            h *= 1099511628211ull;
        }
    return h;
}

const SAMPLE* last_sound() { return sounds.empty() ? nullptr : sounds.back().sample; }

namespace {
BITMAP* box(int w, int h, int colour)
{
    BITMAP* b = create_bitmap_ex(8, w, h);
    clear_to_color(b, colour);
    return b;
}

SAMPLE* stub_sample() { return create_sample(8, 0, 22050, 16); }
}  // namespace

// Each picture gets its own flat colour, so one screen pixel tells which picture lies on top.
void load_stub_resources()
{
    font_small = font;
    font_big = font;
    player_base.bmp = box(44, 20, 110);
    img_rocket1 = box(5, 24, 111);
    img_rocket2 = box(5, 24, 112);
    img_alien1 = box(50, 35, 113);
    img_alien2 = box(15, 20, 114);
    for (int i = 0; i < 3; ++i) img_star[i] = box(3 + 2 * i, 3 + 2 * i, 115 + i);
    img_hviezda = box(16, 16, 118);
    img_fire = box(30, 30, 119);
    for (int i = 0; i < 3; ++i) img_fakla[i] = box(30, 60, 120 + i);
    img_lekar = box(20, 20, 123);
    img_minca = box(10, 10, 124);
    title_logo.bmp = box(260, 64, 125);
    img_intro = box(320, 200, 126);
    img_score = box(320, 200, 127);
    // Separate sample objects let a test tell sounds apart by pointer.
    for (SAMPLE** s : {&snd_rocket, &snd_hitbase, &snd_send, &snd_hit, &snd_theend, &snd_army,
                       &snd_heal, &snd_coin, &snd_posuv, &snd_vyber, &snd_hiscore})
        *s = stub_sample();
    for (MIDI*& m : songs) m = new MIDI();
    for (int i = 0; i < 256; ++i)
        game_pal[i] = RGB{uint8_t(i / 4), uint8_t(i / 4), uint8_t(i / 4), 0};
}

}  // namespace harness
