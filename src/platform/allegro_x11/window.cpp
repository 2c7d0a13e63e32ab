#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include "platform/allegro_x11/window.h"

#include <string>

#include "platform/internal/input/keyboard_hooks_allegro.h"
#include "platform/allegro_x11/window_palette.h"
#include "platform/allegro_x11/window_reopen.h"
#include "platform/allegro_x11/x11_driver.h"
#include "platform/allegro_x11/x11_errors.h"
#include "platform/allegro_x11/x11_input.h"
#include "platform/allegro_x11/x11_render.h"
#include "platform/allegro_x11/x11_window_hints.h"
#include "platform/backend.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/internal/display/notice_present.h"
#include "platform/internal/display/presenter.h"
#include "platform/internal/display/window_resize.h"
#include "platform/internal/display/window_scale.h"
#include "platform/internal/display/window_title.h"
#include "platform/replay/replay_session.h"
#include "platform/screen_tag.h"
#include "platform/settings/registry.h"
#include "platform/time/quit_request.h"

namespace {
BITMAP* real_screen = nullptr;  // the window's screen, at the desktop's depth
BITMAP* game_screen = nullptr;  // what the game calls screen, 320x200
// The presenter's target: the picture at its own size for the server to
// scale (x11_render.h), or else real_screen, or a copy of it.
BITMAP* frame = nullptr;
bool server_scales = false;
bool server_may_scale = true;  // until it could not
WindowSize window_size;        // as open_screen made it (the library's screen may be smaller)
Presenter presenter;
int picture_w = 0, picture_h = 0;  // the game's picture, 320x200
bool aspect = false;               // shown 4:3, 1.2 times as tall
int window_scale = 1;              // the window's scale (fullscreen has its own)
bool fullscreen = false;
bool filling = false;        // the fullscreen picture fills the desktop (scaling = fill)
NoticeCanvas notice_canvas;  // game_screen with the notices over it

void send(PictureRect r)
{
    if (frame != real_screen)
        blit(frame, real_screen, r.x, r.y, r.x, r.y, r.w, r.h);
    else
        x11_update_window(r.x, r.y, r.w, r.h);
}

// What the last present converted, to the window.
void send_changes(RowBand band)
{
    if (band.empty()) return;
    if (server_scales)
        return presenter.sent_whole ? x11_render_window() : x11_render_rects(presenter.changed);
    if (presenter.sent_whole)
        send({0, 0, frame->w, frame->h});
    else
        for (const PictureRect& r : presenter.changed) send(presenter_target_rect(presenter, r));
    x11_flush();
}

void on_close_button() { request_quit(); }

// Whether a fullscreen picture fills the desktop (scaling = fill) rather
// than taking the largest whole scale.
bool fill_fullscreen()
{
    return setting_choice(Setting::scaling) ==
           choice_index(setting_info(Setting::scaling).choices, "fill");
}

// Opens the window's screen at width x height, or anew at another size (the library
// keeps its one window and resizes it), the picture in it at `scale` or filling it.
bool open_screen(int width, int height, int scale, bool fill = false)
{
    x11_render_stop();
    // The sizes the window passes through until the manager gives it this
    // one are not the player's.
    x11_resizes().expect({width, height}, monotonic_ns());
    if (real_screen) {
        screen = real_screen;  // the library destroys what `screen` points to
        if (frame != real_screen) destroy_bitmap(frame);
        real_screen = frame = nullptr;
    }
    // 32 bits a pixel: the depth of every desktop today, where the window's
    // pixels go to the server as they are (the driver converts for another).
    // When the server scales, the library's window opens at the picture's
    // size and is made larger afterwards.
    // A filled picture (no whole scale, its edges blended) is our scaler's.
    server_scales = server_may_scale && !fill && x11_render_available();
    set_color_depth(32);
    int r = server_scales ? set_gfx_mode(GFX_AUTODETECT_WINDOWED, picture_w, picture_h, 0, 0)
                          : set_gfx_mode(GFX_AUTODETECT_WINDOWED, width, height, 0, 0);
    set_color_depth(8);
    if (r != 0) {
        screen = game_screen;
        return false;
    }
    set_close_button_callback(on_close_button);
    watch_window_focus();
    real_screen = screen;
    const PictureLayout layout = fill ? layout_fill(picture_w, picture_h, aspect, width, height)
                                      : layout_picture(picture_w, picture_h, scale, aspect, width,
                                                       height);
    if (server_scales) {
        frame = create_bitmap_ex(32, picture_w, picture_h);
        presenter_start(presenter, frame, picture_w, picture_h, 1, false);
        server_scales = x11_render_start(frame, layout, width, height);
        if (!server_scales) {
            server_may_scale = false;
            destroy_bitmap(frame);
            frame = nullptr;
            screen = game_screen;
            return open_screen(width, height, scale, fill);  // the library's window at full size
        }
    } else {
        // Drawing straight into the window's screen needs the driver's update
        // call; without it the picture is drawn into a copy and blitted.
        frame = x11_update_window(0, 0, 0, 0)
                    ? real_screen
                    : create_bitmap_ex(32, real_screen->w, real_screen->h);
        presenter_start(presenter, frame, picture_w, picture_h, layout);
    }
    window_size = {width, height};
    presenter_set_palette(presenter, window_palette());
    screen = game_screen;
    window_present();  // black, where the picture does not cover the window
    // The player may resize it, down to the picture at scale 1.
    x11_allow_resize(picture_w, picture_height(picture_h, 1, aspect));
    return true;
}

// The largest window scale the desktop takes (told to the scale setting).
int fitting_scale()
{
    return tell_window_scales(picture_w, picture_h, aspect, backend_desktop_area());
}

// The window at its own scale, as large as the picture, never larger than
// the desktop takes (a scale asked in full screen, or for the other aspect).
bool open_window()
{
    window_scale = opening_scale(window_scale, fitting_scale());
    return open_screen(picture_w * window_scale, picture_height(picture_h, window_scale, aspect),
                       window_scale);
}

// The window as large as the desktop, in the manager's fullscreen state: the picture
// at the largest whole scale that fits, centred on black, or filling it.
bool open_fullscreen()
{
    int desk_w = 0, desk_h = 0;
    if (get_desktop_resolution(&desk_w, &desk_h) != 0 || desk_w <= 0) return false;
    int s = largest_scale(picture_w, picture_h, aspect, desk_w, desk_h);
    filling = fill_fullscreen();
    if (!open_screen(desk_w, desk_h, s, filling)) return false;
    x11_request_fullscreen(true);
    return true;
}

// Into or out of fullscreen; a fullscreen that cannot open leaves the window
// at the size that worked before.
void set_fullscreen(bool on)
{
    int desk_w = 0, desk_h = 0;
    if (get_desktop_resolution(&desk_w, &desk_h) != 0 || desk_w <= 0) return;
    reopen_keeping_focus([on] {
        if (on) {
            if (!open_fullscreen()) {
                open_window();
                return;
            }
        } else {
            x11_request_fullscreen(false);
            if (!open_window()) return;
        }
        fullscreen = on;
    });
}

// The window's first opening, for a w x h picture, at the scale the settings
// ask (down to the largest that the desktop takes), or at the largest that
// fits.
bool open_first(int w, int h, bool in_4_3, bool scale_from_settings)
{
    picture_w = w;
    picture_h = h;
    aspect = in_4_3;
    const int fit = fitting_scale();
    set_window_title(window_title(replay_watched()).c_str());
    x11_set_class(kWindowInstance, kWindowClass);
    game_screen = create_bitmap_ex(8, w, h);
    clear_bitmap(game_screen);
    window_scale = scale_from_settings ? setting_number(Setting::scale, fit) : fit;
    bool opened = open_window();
    while (!opened && window_scale > kScaleMin) {
        --window_scale;
        opened = open_window();
    }
    if (!opened) {
        destroy_bitmap(game_screen);
        game_screen = nullptr;
        return false;
    }
    x11_quiet_input_handler();
    x11_set_icon();
    return true;
}

// Fullscreen, scale, aspect and scaling as the settings say now (the options screen
// changed one): the window opens anew only when what it shows changes.
void follow_display_settings()
{
    const bool want_fullscreen = setting_yes(Setting::fullscreen);
    const bool aspect_changed = setting_yes(Setting::aspect) != aspect;
    aspect = setting_yes(Setting::aspect);
    const int want_scale = setting_number(Setting::scale, fitting_scale());
    const bool scale_changed = want_scale != window_scale;
    window_scale = want_scale;
    const bool fill_changed = fill_fullscreen() != filling;
    if (want_fullscreen != fullscreen)
        set_fullscreen(want_fullscreen);
    else if (fullscreen && (aspect_changed || fill_changed))
        reopen_keeping_focus([] { open_fullscreen(); });
    else if (!fullscreen && (aspect_changed || scale_changed))
        reopen_keeping_focus([] { open_window(); });
}

}  // namespace

void window_present()
{
    if (!real_screen || x11_display_lost()) return;
    // The notices go over the picture shown, never into the game's screen.
    send_changes(present_with_notices(presenter, game_screen, notice_canvas, window_palette(),
                                      current_screen(), monotonic_ns()));
}

void window_restore_screen()
{
    if (!real_screen) return;
    x11_render_stop();
    screen = real_screen;
    if (frame != real_screen) destroy_bitmap(frame);
    real_screen = frame = nullptr;
    destroy_bitmap(game_screen);
    game_screen = nullptr;
    notice_canvas_free(notice_canvas);
}

void window_toggle_fullscreen_on_request()
{
    if (x11_take_fullscreen_presses() % 2 == 0 || x11_display_lost()) return;
    set_fullscreen(!fullscreen);
    setting_store(Setting::fullscreen, fullscreen ? "yes" : "no");
}

void window_resize_on_request()
{
    if (real_screen && x11_resizes().ask_again(monotonic_ns()))
        x11_request_size(window_size.w, window_size.h);
    const auto given = x11_resizes().settled(monotonic_ns());
    if (!given || fullscreen || !real_screen) return;
    if (*given == window_size) return;  // a size of our own
    const ResizedWindow r = resized_window(picture_w, picture_h, aspect, *given);
    const WindowSize before = window_size;
    bool opened = false;
    reopen_keeping_focus([&] {
        opened = open_screen(r.size.w, r.size.h, r.scale);
        if (!opened) open_screen(before.w, before.h, window_scale);  // the size that worked
    });
    if (!opened || r.scale == window_scale) return;
    window_scale = r.scale;
    setting_store(Setting::scale, std::to_string(r.scale));
}

bool window_open_plain(int w, int h) { return open_first(w, h, false, false); }

int z312_set_gfx_mode(int /*card*/, int w, int h, int, int)
{
    // A window, never a mode switch or a keyboard grab.
    if (!open_first(w, h, setting_yes(Setting::aspect), true)) return -1;
    if (setting_yes(Setting::fullscreen)) set_fullscreen(true);
    for (Setting s : {Setting::fullscreen, Setting::scale, Setting::aspect, Setting::scaling})
        setting_watch(s, follow_display_settings);
    return 0;
}

bool backend_has_window() { return real_screen != nullptr; }
int window_shown_scale()
{
    return fullscreen ? largest_scale(picture_w, picture_h, aspect, window_size.w, window_size.h)
                      : window_scale;
}

void window_show_palette(const RGB* p)
{
    if (real_screen) presenter_set_palette(presenter, p);
}
