#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include "platform/allegro_x11/window.h"

#include <cstring>

#include "platform/allegro_x11/keyboard_hooks_allegro.h"
#include "platform/allegro_x11/x11_driver.h"
#include "platform/allegro_x11/x11_input.h"
#include "platform/allegro_x11/x11_window_hints.h"
#include "platform/backend.h"
#include "platform/internal/clock/deadline_sleep.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/internal/display/palette_fade.h"
#include "platform/internal/display/presenter.h"
#include "platform/internal/display/window_scale.h"
#include "platform/settings/registry.h"
#include "platform/time/quit_request.h"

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

void send_rows(RowBand band)
{
    if (band.empty()) return;
    if (frame != real_screen)
        blit(frame, real_screen, 0, band.top, 0, band.top, frame->w, band.bottom - band.top);
    else
        x11_update_window(band.top, band.bottom - band.top);
}

void show_palette(const RGB* p)
{
    presenter_set_palette(presenter, p);
    window_present();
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
    window_present();  // black, where the picture does not cover the window
    return true;
}

// The window at its own scale, as large as the picture.
bool open_window()
{
    return open_screen(picture_w * window_scale, picture_height(picture_h, window_scale, aspect),
                       window_scale);
}

// Into or out of the window manager's fullscreen state. In it the window is
// as large as the desktop, the picture at the largest whole scale that fits,
// centred on black.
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

void sleep_until_due(int64_t due)
{
    while (monotonic_ns() < due) sleep_until_ns(due);
}

void fade_to(const RGB* from, const RGB* to, int speed)
{
    window_present();
    FadeClock clock{monotonic_ns, sleep_until_due};
    fade_between(from, to, speed, show_palette, clock);
    std::memcpy(current_palette, to, sizeof(PALETTE));
    set_palette_range(to, 0, PAL_SIZE - 1, FALSE);
}
}  // namespace

void window_present()
{
    if (!real_screen) return;
    send_rows(presenter_present(presenter, game_screen));
}

void window_restore_screen()
{
    if (!real_screen) return;
    screen = real_screen;
    if (frame != real_screen) destroy_bitmap(frame);
    real_screen = frame = nullptr;
    destroy_bitmap(game_screen);
    game_screen = nullptr;
}

void window_toggle_fullscreen_on_request()
{
    if (x11_take_fullscreen_presses() % 2 == 0) return;
    set_fullscreen(!fullscreen);
    setting_store(Setting::fullscreen, fullscreen ? "yes" : "no");
}

int z312_set_gfx_mode(int /*card*/, int w, int h, int, int)
{
    // A window, never a mode switch or a keyboard grab.
    int desk_w = 0, desk_h = 0;
    if (get_desktop_resolution(&desk_w, &desk_h) != 0) desk_w = desk_h = 0;
    picture_w = w;
    picture_h = h;
    aspect = setting_yes(Setting::aspect);
    int fit = choose_window_scale(w, picture_height(h, 1, aspect), desk_w, desk_h);
    set_window_title("Zentrok");
    game_screen = create_bitmap_ex(8, w, h);
    clear_bitmap(game_screen);
    // The chosen scale, or the largest below it that the desktop takes.
    window_scale = setting_number(Setting::scale, fit);
    while (!open_window())
        if (--window_scale < 1) break;
    if (window_scale < 1) {
        destroy_bitmap(game_screen);
        game_screen = nullptr;
        return -1;
    }
    x11_quiet_input_handler();
    x11_set_icon();
    if (setting_yes(Setting::fullscreen)) set_fullscreen(true);
    return 0;
}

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

bool backend_has_window() { return real_screen != nullptr; }
