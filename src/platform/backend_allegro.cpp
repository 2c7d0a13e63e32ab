// The real backend: the game library's X11 system, keyboard and sound, a
// frame timer on CLOCK_MONOTONIC, and a window at the desktop's depth that
// shows the 320x200 picture scaled up with sharp pixels.
//
// The game draws into `screen` as on a 320x200 VGA. Here `screen` is an
// 8-bit memory bitmap of that size; the presenter turns its changed rows
// into the window's pixels through our own palette table whenever a wait
// begins, and sends them in one update. Palette changes and fades go
// through the same table, so the library's 8-bit emulation is never used.
//
// Waits sleep once to the absolute time their threshold falls due, and wake
// early only for a key, a window event or a request to quit; while a pad is
// plugged in they also look at the pads every few milliseconds.
#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/deadline_sleep.h"
#include "platform/fluid_midi_driver.h"
#include "platform/game_pause.h"
#include "platform/keyboard_hooks_allegro.h"
#include "platform/music_setup.h"
#include "platform/pads_sdl.h"
#include "platform/palette_fade.h"
#include "platform/presenter.h"
#include "platform/quit_request.h"
#include "platform/replay_session.h"
#include "platform/settings.h"
#include "platform/sound_defaults.h"
#include "platform/tick_clock.h"
#include "platform/tick_count.h"
#include "platform/window_scale.h"
#include "platform/x11_internals.h"

const char* const kBackendName = "allegro-x11";

namespace {
BITMAP* real_screen = nullptr;  // the window's screen, at the desktop's depth
BITMAP* game_screen = nullptr;  // what the game calls screen, 320x200
BITMAP* frame = nullptr;        // the presenter's target: real_screen, or a copy of it
Presenter presenter;
PALETTE current_palette;
int picture_w = 0, picture_h = 0;  // the game's picture, 320x200
bool aspect = false;               // shown 4:3, 1.2 times as tall
int window_scale = 1;              // the window's scale (fullscreen has its own)
bool fullscreen = false;
int pending_threshold = 0;  // the threshold of the tick wait in progress

// A key wait (readkey) and a held timer have no deadline of their own: keys
// wake them. They still look again this often, in case an input source
// forgets to wake them (a pad plugged in during a pause).
constexpr int64_t kKeyWaitLookNs = 100 * 1000 * 1000;
// How often a wait looks at the pads while one is plugged in: a press held
// for a frame (26.8 ms) is never missed.
constexpr int64_t kPadLookNs = 8 * 1000 * 1000;

void send_rows(RowBand band)
{
    if (band.empty()) return;
    if (frame != real_screen)
        blit(frame, real_screen, 0, band.top, 0, band.top, frame->w, band.bottom - band.top);
    else
        x11_update_window(band.top, band.bottom - band.top);
}

void present()
{
    if (!real_screen) return;
    send_rows(presenter_present(presenter, game_screen));
}

void show_palette(const RGB* p)
{
    presenter_set_palette(presenter, p);
    present();
}

// The game library destroys whatever `screen` points to when it shuts down,
// so the window's own screen goes back first. Also run at exit, before the
// library's own exit handler, in case the program leaves another way.
void restore_real_screen()
{
    if (!real_screen) return;
    screen = real_screen;
    if (frame != real_screen) destroy_bitmap(frame);
    real_screen = frame = nullptr;
    destroy_bitmap(game_screen);
    game_screen = nullptr;
}

void on_close_button() { request_quit(); }

// Opens the window's screen at width x height, or opens it anew at another
// size (the library keeps its one window and resizes it), and lays the
// picture out in it at `scale`, starting from black.
bool open_screen(int width, int height, int scale)
{
    if (real_screen) {
        screen = real_screen;  // the library destroys what `screen` points to
        if (frame != real_screen) destroy_bitmap(frame);
        real_screen = frame = nullptr;
    }
    // 32 bits a pixel: the depth of every desktop today, where the window's
    // pixels go to the server as they are (the driver converts for another).
    set_color_depth(32);
    int r = set_gfx_mode(GFX_AUTODETECT_WINDOWED, width, height, 0, 0);
    set_color_depth(8);
    if (r != 0) {
        screen = game_screen;
        return false;
    }
    set_close_button_callback(on_close_button);
    watch_window_focus();
    real_screen = screen;
    // Drawing straight into the window's screen needs the driver's update
    // call; without it the picture is drawn into a copy and blitted.
    frame = x11_update_window(0, 0) ? real_screen
                                    : create_bitmap_ex(32, real_screen->w, real_screen->h);
    presenter_start(presenter, frame, picture_w, picture_h, scale, aspect);
    presenter_set_palette(presenter, current_palette);
    screen = game_screen;
    present();  // black, where the picture does not cover the window
    return true;
}

// Between the window and the window manager's fullscreen state: a window as
// large as the desktop, the picture at the largest whole scale that fits,
// centred on black.
bool open_window()
{
    return open_screen(picture_w * window_scale, picture_height(picture_h, window_scale, aspect),
                       window_scale);
}

void set_fullscreen(bool on)
{
    int desk_w = 0, desk_h = 0;
    if (get_desktop_resolution(&desk_w, &desk_h) != 0 || desk_w <= 0) return;
    if (on) {
        int s = largest_scale(picture_w, picture_h, aspect, desk_w, desk_h);
        if (!open_screen(desk_w, desk_h, s)) {
            open_window();  // the size that worked before
            return;
        }
        x11_request_fullscreen(true);
    } else {
        x11_request_fullscreen(false);
        if (!open_window()) return;
    }
    fullscreen = on;
}

// Alt+Enter or F11 since the last look: the other of window and fullscreen,
// kept for the next run.
void toggle_fullscreen_on_request()
{
    if (x11_take_fullscreen_presses() % 2 == 0) return;
    set_fullscreen(!fullscreen);
    setting_store("fullscreen", fullscreen ? "yes" : "no");
}

// ---- input: the pads and the pause, looked at on every pass of a wait ----
void service_input()
{
    pads_poll();
    pause_service();
}

void sleep_until_due(int64_t due)
{
    while (monotonic_ns() < due) sleep_until_ns(due);
}

void fade_to(const RGB* from, const RGB* to, int speed)
{
    present();
    FadeClock clock{monotonic_ns, sleep_until_due};
    fade_between(from, to, speed, show_palette, clock);
    std::memcpy(current_palette, to, sizeof(PALETTE));
    set_palette_range(to, 0, PAL_SIZE - 1, FALSE);
}
}  // namespace

int z312_allegro_init()
{
    set_uformat(U_ASCII);  // names and texts are 8-bit characters
    x11_take_over_background_thread();
    int r = install_allegro(SYSTEM_AUTODETECT, &errno, atexit);
    if (r != 0) {
        // The library gives no reason when the X server cannot be reached.
        const char* display = std::getenv("DISPLAY");
        std::string reason = !display || !*display ? std::string("DISPLAY is not set")
                             : *allegro_error      ? std::string(allegro_error)
                                                   : std::string("cannot open display ") + display;
        std::fprintf(stderr, "Zentrok needs a graphical display (%s).\n", reason.c_str());
        std::exit(1);
    }
    std::atexit(restore_real_screen);  // runs before the library's handler
    sleeper_install();
    install_quit_signals();  // after the library installed its own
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
    if (r == 0) install_keyboard_rules();  // its key callback wakes the waits
    return r;
}

int z312_install_mouse() { return install_mouse(); }

int z312_install_int_ex(void (*)(), long speed)
{
    tick_clock_start(speed);
    return 0;
}

int64_t backend_timer_ticks()
{
    // A replay played fast counts 4 ticks for each tick of real time.
    int speed = replay_clock_speed();
    if (speed != tick_clock_speed()) tick_clock_set_speed(speed);
    return tick_clock_now();
}

void tick_clock_hold(bool held)
{
    tick_clock_set_held(held);
    wake_waiting_loop();
}

void wake_waiting_loop() { wake_sleeper(); }

int z312_set_gfx_mode(int /*card*/, int w, int h, int, int)
{
    // A window, never a mode switch or a keyboard grab.
    int desk_w = 0, desk_h = 0;
    if (get_desktop_resolution(&desk_w, &desk_h) != 0) desk_w = desk_h = 0;
    picture_w = w;
    picture_h = h;
    aspect = setting_bool("aspect", false);
    int fit = choose_window_scale(w, picture_height(h, 1, aspect), desk_w, desk_h);
    set_window_title("Zentrok");
    game_screen = create_bitmap_ex(8, w, h);
    clear_bitmap(game_screen);
    // The chosen scale, or the largest below it that the desktop takes.
    window_scale = setting_int("scale", fit, 1, 8);
    while (!open_window())
        if (--window_scale < 1) break;
    if (window_scale < 1) {
        destroy_bitmap(game_screen);
        game_screen = nullptr;
        return -1;
    }
    x11_quiet_input_handler();
    x11_set_icon();
    if (setting_bool("fullscreen", false)) set_fullscreen(true);
    return 0;
}

int z312_install_sound(int digi, int midi, const char* cfg_path)
{
    // With a MIDI driver named, install_sound fails when no sound device
    // opens, as the game expects of a machine without a sound card.
    apply_sound_defaults(player_chooses_midi_card() ? kLibrarySynthesiserCard : music_midi_card());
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

void z312_set_palette(const RGB* p)
{
    std::memcpy(current_palette, p, sizeof(PALETTE));
    // The library keeps its own copy (get_palette); at the window's depth it
    // draws nothing for it.
    set_palette_range(p, 0, PAL_SIZE - 1, FALSE);
    if (real_screen) presenter_set_palette(presenter, p);
}

void z312_fade_in(const RGB* p, int speed)
{
    if (!real_screen) return z312_set_palette(p);
    fade_to(black_palette, p, speed);
}

void z312_fade_out(int speed)
{
    if (!real_screen) return z312_set_palette(black_palette);
    PALETTE from;
    std::memcpy(from, current_palette, sizeof(PALETTE));
    fade_to(from, black_palette, speed);
}

int z312_play_sample(const SAMPLE* spl, int vol, int pan, int freq, int loop)
{
    return play_sample(spl, vol, pan, freq, loop);
}

int z312_play_midi(MIDI* midi, int loop)
{
    fluid_midi_prepare(midi);
    return play_midi(midi, loop);
}

void z312_stop_midi() { stop_midi(); }

void z312_midi_pause() { midi_pause(); }

void z312_midi_resume() { midi_resume(); }

bool backend_has_window() { return real_screen != nullptr; }

void backend_wait_begin(int ticks)
{
    throw_if_quit_requested();
    pending_threshold = ticks;
    service_input();
    present();
}

void backend_idle()
{
    replay_poll_controls();  // Space and Esc while a replay plays
    throw_if_quit_requested();
    service_input();
    toggle_fullscreen_on_request();
    present();  // text drawn straight onto screen before a key wait shows now
    // In a tick wait: once, to the moment the threshold falls due. Otherwise
    // (a key wait, a held timer) until a key, a window event or a quit.
    int64_t now = monotonic_ns();
    int64_t due = now + kKeyWaitLookNs;
    if (tick_count_read() < pending_threshold && !tick_clock_held())
        due = tick_clock_due_ns(tick_count_due(pending_threshold));
    if (pads_want_looks()) due = std::min(due, now + kPadLookNs);
    sleep_until_ns(due);
    throw_if_quit_requested();
}
