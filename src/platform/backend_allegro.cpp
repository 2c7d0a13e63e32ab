// The real backend: the game library's X11 system, timer, keyboard and sound,
// and a window that shows the 320x200 picture scaled up with sharp pixels.
//
// The game draws into `screen` as on a 320x200 VGA. Here `screen` is a
// memory bitmap of that size; the waiting loops present it (stretch_blit to
// the real window screen) whenever it has changed. The game library's
// palette emulation works on the real screen, so fades need no help beyond
// presenting the picture before they start.
#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/game_pause.h"
#include "platform/keyboard_hooks_allegro.h"
#include "platform/pads_sdl.h"
#include "platform/quit_request.h"
#include "platform/replay_session.h"
#include "platform/sound_defaults.h"
#include "platform/window_scale.h"

const char* const kBackendName = "allegro-x11";

namespace {
BITMAP* real_screen = nullptr;  // the window's screen, 320*s x 200*s
BITMAP* game_screen = nullptr;  // what the game calls screen, 320x200
BITMAP* shown = nullptr;        // the picture last presented
int scale = 1;
long last_check_us = 0;

// How often a long wait looks for a changed picture (text drawn on screen
// during a wait shows within this time).
constexpr long kRecheckMicros = 5000;
// How long one pass of a waiting loop sleeps: short beside a 2.682 ms tick.
constexpr useconds_t kIdleMicros = 500;

long now_us()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return long(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void present_if_changed()
{
    if (!real_screen) return;
    last_check_us = now_us();
    size_t bytes = size_t(game_screen->w) * size_t(game_screen->h);
    if (std::memcmp(game_screen->dat, shown->dat, bytes) == 0) return;
    std::memcpy(shown->dat, game_screen->dat, bytes);
    stretch_blit(game_screen, real_screen, 0, 0, game_screen->w, game_screen->h, 0, 0,
                 game_screen->w * scale, game_screen->h * scale);
}

// The game library destroys whatever `screen` points to when it shuts down,
// so the window's own screen goes back first. Also run at exit, before the
// library's own exit handler, in case the program leaves another way.
void restore_real_screen()
{
    if (!real_screen) return;
    screen = real_screen;
    real_screen = nullptr;
    destroy_bitmap(game_screen);
    destroy_bitmap(shown);
    game_screen = shown = nullptr;
}

void on_close_button() { request_quit(); }

// ---- input: the pads and the pause, looked at on every pass of a wait ----
void service_input()
{
    pads_poll();
    pause_service();
}

// ---- the tick clock held by the pause: the game's timer callback is ----
// ---- called through this one, which skips it while held.            ----
void (*tick_proc)() = nullptr;
volatile bool ticks_held = false;

void held_tick_proc()
{
    if (!ticks_held && tick_proc)
        for (int i = replay_clock_speed(); i > 0; --i) tick_proc();  // 4 while a replay runs fast
}
END_OF_FUNCTION(held_tick_proc)
}  // namespace

void tick_clock_hold(bool held) { ticks_held = held; }

// The waits sleep 500 us a pass and look at their input after each: there is
// no longer sleep to cut short.
void wake_waiting_loop() {}

int z312_allegro_init()
{
    set_uformat(U_ASCII);  // names and texts are 8-bit characters
    int r = install_allegro(SYSTEM_AUTODETECT, &errno, atexit);
    if (r != 0) {
        // The library gives no reason when the X server cannot be reached.
        const char* display = std::getenv("DISPLAY");
        std::string reason = !display || !*display ? std::string("DISPLAY is not set")
                             : *allegro_error     ? std::string(allegro_error)
                                                  : std::string("cannot open display ") + display;
        std::fprintf(stderr, "Zentrok needs a graphical display (%s).\n", reason.c_str());
        std::exit(1);
    }
    std::atexit(restore_real_screen);  // runs before the library's handler
    install_quit_signals();            // after the library installed its own
    pads_start();
    return r;
}

void z312_allegro_exit()
{
    restore_real_screen();
    pads_stop();
    allegro_exit();
}

int z312_install_timer() { return install_timer(); }
int z312_install_keyboard()
{
    int r = install_keyboard();
    if (r == 0) install_keyboard_rules();
    return r;
}
int z312_install_mouse() { return install_mouse(); }
int z312_install_int_ex(void (*proc)(), long speed)
{
    tick_proc = proc;
    LOCK_FUNCTION(held_tick_proc);
    return install_int_ex(held_tick_proc, speed);
}

int z312_set_gfx_mode(int /*card*/, int w, int h, int v_w, int v_h)
{
    // A window, never a mode switch or a keyboard grab.
    int desk_w = 0, desk_h = 0;
    if (get_desktop_resolution(&desk_w, &desk_h) != 0) desk_w = desk_h = 0;
    set_window_title("Zentrok");
    int r = -1;
    for (scale = choose_window_scale(w, h, desk_w, desk_h); scale >= 1; --scale) {
        r = set_gfx_mode(GFX_AUTODETECT_WINDOWED, w * scale, h * scale, v_w * scale, v_h * scale);
        if (r == 0) break;
    }
    if (r != 0) return r;
    set_close_button_callback(on_close_button);
    watch_window_focus();

    real_screen = screen;
    game_screen = create_bitmap_ex(8, w, h);
    shown = create_bitmap_ex(8, w, h);
    clear_bitmap(game_screen);
    clear_bitmap(shown);
    clear_bitmap(real_screen);
    screen = game_screen;
    return 0;
}

int z312_install_sound(int digi, int midi, const char* cfg_path)
{
    // With a patch set the synthesiser plays the songs, and install_sound
    // fails when no sound device opens, as the game expects of a machine
    // without a sound card.
    apply_sound_defaults();
    // The sound system's own library complains about a missing device on
    // stderr, which would land in the middle of the loading log on the
    // console; the game says it in its own words.
    std::fflush(stderr);
    int saved_stderr = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        close(null);
    }
    int r = install_sound(digi, midi, cfg_path);
    if (saved_stderr >= 0) {
        dup2(saved_stderr, STDERR_FILENO);
        close(saved_stderr);
    }
    // Without a patch set the library settles for a silent digital driver
    // instead; that is no sound card all the same.
    if (r == 0 && digi == DIGI_AUTODETECT && digi_card == DIGI_NONE) {
        remove_sound();
        return -1;
    }
    return r;
}

int z312_load_midi_patches() { return load_midi_patches(); }

void z312_fade_in(const RGB* p, int speed)
{
    present_if_changed();
    fade_in(p, speed);
}

void z312_fade_out(int speed)
{
    present_if_changed();
    fade_out(speed);
}

int z312_play_sample(const SAMPLE* spl, int vol, int pan, int freq, int loop)
{
    return play_sample(spl, vol, pan, freq, loop);
}

int z312_play_midi(MIDI* midi, int loop) { return play_midi(midi, loop); }

void z312_stop_midi() { stop_midi(); }

void z312_midi_pause() { midi_pause(); }

void z312_midi_resume() { midi_resume(); }

bool backend_has_window() { return real_screen != nullptr; }

void backend_wait_begin(int)
{
    throw_if_quit_requested();
    service_input();
    present_if_changed();
}

void backend_idle()
{
    replay_poll_controls();  // Space and Esc while a replay plays
    throw_if_quit_requested();
    service_input();
    if (now_us() - last_check_us >= kRecheckMicros) present_if_changed();
    usleep(kIdleMicros);
}
