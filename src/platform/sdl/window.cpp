#define ALLEGRO312_KEEP_41_NAMES
#include "platform/allegro312.h"

#include "platform/sdl/window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/internal/clock/tick_clock.h"
#include "platform/internal/display/notice_present.h"
#include "platform/internal/display/presenter.h"
#include "platform/internal/display/screenshot.h"
#include "platform/internal/display/window_resize.h"
#include "platform/internal/display/window_scale.h"
#include "platform/internal/display/window_title.h"
#include "platform/replay/replay_session.h"
#include "platform/screen_tag.h"
#include "platform/sdl/display.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/window_frame.h"
#include "platform/sdl/window_show.h"
#include "platform/settings/registry.h"
#include "platform/time/game_pause.h"
#include "platform/time/quit_request.h"

namespace {
SDL_Window* window = nullptr;
BITMAP* game_screen = nullptr;     // what the game calls screen, 320x200
BITMAP* library_screen = nullptr;  // what `screen` was before: the library frees it
WindowFrame frame;                 // the window's pixels, at its drawable size
Presenter presenter;
NoticeCanvas notice_canvas;
int picture_w = 0, picture_h = 0;
bool aspect = false;
int window_scale = 1;  // the window's scale, in the desktop's units
bool fullscreen = false;
PALETTE kept_palette;  // the palette shown (black before any was set)
struct FrameSeen {
    int w = 0, h = 0;
    bool known = false;
} frame_seen;  // the manager's frame, as last seen round the window
bool filling = false;
WindowSize window_size;  // the window's size as we keep it, in the desktop's units
// The sizes the manager gives the window (SDL_WINDOWEVENT_SIZE_CHANGED);
// those that settle on another than window_size are the player's.
ResizeWatch resizes;
int64_t left_fullscreen_ns = INT64_MIN / 2;

bool fill_fullscreen()
{
    return setting_choice(Setting::scaling) ==
           choice_index(setting_info(Setting::scaling).choices, "fill");
}

// Lays the picture out in the window's drawable as it is now, at the
// largest whole scale of its pixels that fits (in fullscreen with fill, as
// large as fits), starting from black.
void lay_out()
{
    // A window with no surface (a display of 256 colours, whose format SDL
    // has none for) or a palette of its own shows nothing: the run ends,
    // saying so.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) {
        static std::string why;
        if (why.empty())
            why = std::string("the window can show no picture (SDL: ") +
                  (surface ? "a display of 256 colours" : SDL_GetError()) + ")";
        return request_quit_failing(why.c_str());
    }
    const int w = surface->w, h = surface->h;
    if (!frame_fit(frame, w, h)) return;
    const PictureLayout layout = fullscreen && filling
                                     ? layout_fill(picture_w, picture_h, aspect, w, h)
                                     : layout_picture(
                                           picture_w, picture_h,
                                           largest_scale(picture_w, picture_h, aspect, w, h),
                                           aspect, w, h);
    presenter_start(presenter, frame.bitmap, picture_w, picture_h, layout);
    presenter_set_palette(presenter, window_palette());
    window_present();
}

void desktop_size(int& w, int& h)
{
    SDL_DisplayMode mode;
    const int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0) mode.w = mode.h = 0;
    w = mode.w;
    h = mode.h;
}

// The room the desktop gives a window: the display's usable bounds (less
// its panels) and, once the window has one, the frame the manager put
// round it. In the desktop's units, as window sizes are.
DesktopArea desktop_area_now()
{
    DesktopArea area;
    const int index = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(index, &usable) == 0) {
        area.work_w = usable.w;
        area.work_h = usable.h;
    } else {
        desktop_size(area.work_w, area.work_h);
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (window && !fullscreen &&
        SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        frame_seen = {left + right, top + bottom, true};
    }
    area.frame_w = frame_seen.w;
    area.frame_h = frame_seen.h;
    area.frame_known = frame_seen.known;
    return area;
}

// The largest window scale the desktop takes (told to the scale setting).
int fitting_scale()
{
    return tell_window_scales(picture_w, picture_h, aspect, backend_desktop_area());
}

WindowSize own_size()
{
    return {picture_w * window_scale, picture_height(picture_h, window_scale, aspect)};
}

void set_window_size()
{
    window_size = own_size();
    SDL_SetWindowMinimumSize(window, picture_w, picture_height(picture_h, 1, aspect));
    SDL_SetWindowSize(window, window_size.w, window_size.h);
    lay_out();
}

// With no window manager to act on the fullscreen state, the window takes
// the desktop's size and corner itself.
void set_fullscreen(bool on)
{
    if (display_lost()) return;
    filling = fill_fullscreen();
    const bool managed = display_has_window_manager();
    pause_window_reopening(true);
    if (on) {
        int w = 0, h = 0;
        desktop_size(w, h);
        if (!managed) {
            SDL_SetWindowPosition(window, 0, 0);
            SDL_SetWindowSize(window, w, h);
            fullscreen = true;
        } else if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
            fullscreen = true;
        }
    } else {
        if (managed) SDL_SetWindowFullscreen(window, 0);
        fullscreen = false;
        left_fullscreen_ns = monotonic_ns();
        set_window_size();
        if (!managed) SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    lay_out();
    pause_window_reopening(false);
}

bool open_first(int w, int h, bool in_4_3, bool scale_from_settings)
{
    picture_w = w;
    picture_h = h;
    aspect = in_4_3;
    const int fit = fitting_scale();
    window_scale = opening_scale(scale_from_settings ? setting_number(Setting::scale, fit) : fit,
                                 fit);
    window_size = own_size();
    window = SDL_CreateWindow(window_title(replay_watched()).c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, window_size.w, window_size.h,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "zentrok: no window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, picture_w, picture_height(picture_h, 1, aspect));
    window_set_icon(window);
    game_screen = create_bitmap_ex(8, w, h);
    clear_bitmap(game_screen);
    window_show(window);
    library_screen = screen;
    screen = game_screen;
    display_guarded([] {
        SDL_StartTextInput();
        lay_out();
    });
    return true;
}

void follow_display_settings()
{
    display_guarded([] {
        const bool want_fullscreen = setting_yes(Setting::fullscreen);
        const bool aspect_changed = setting_yes(Setting::aspect) != aspect;
        aspect = setting_yes(Setting::aspect);
        const int fit = fitting_scale();
        const int want_scale = opening_scale(setting_number(Setting::scale, fit), fit);
        const bool scale_changed = want_scale != window_scale;
        window_scale = want_scale;
        const bool fill_changed = fill_fullscreen() != filling;
        filling = fill_fullscreen();
        if (want_fullscreen != fullscreen)
            set_fullscreen(want_fullscreen);
        else if (fullscreen && (aspect_changed || fill_changed))
            lay_out();
        else if (!fullscreen && (aspect_changed || scale_changed))
            set_window_size();
    });
}
}  // namespace

DesktopArea backend_desktop_area() { return desktop_area_now(); }

void window_present()
{
    display_guarded([] {
        if (!window || !frame.surface || display_lost()) return;
        const RowBand band = present_with_notices(presenter, game_screen, notice_canvas,
                                                  window_palette(), current_screen(),
                                                  monotonic_ns());
        if (band.empty()) return;
        if (!frame_send(frame, window, presenter)) lay_out();  // its size changed meanwhile
    });
}

void window_restore_screen()
{
    if (!window) return;
    if (library_screen) screen = library_screen;
    library_screen = nullptr;
    frame_free(frame);
    destroy_bitmap(game_screen);
    game_screen = nullptr;
    notice_canvas_free(notice_canvas);
    if (!display_failed()) SDL_DestroyWindow(window);
    window = nullptr;
}

void window_toggle_fullscreen_on_request()
{
    display_guarded([] {
        if (keys_take_fullscreen_presses() % 2 == 0 || !window || display_lost()) return;
        set_fullscreen(!fullscreen);
        setting_store(Setting::fullscreen, fullscreen ? "yes" : "no");
    });
}

void window_screenshot_on_request()
{
    if (keys_take_screenshot_presses() == 0 || !game_screen) return;
    const int shown = fullscreen ? largest_scale(picture_w, picture_h, aspect, window_size.w,
                                                 window_size.h)
                                 : window_scale;
    screenshot_take(game_screen, window_palette(), shown, monotonic_ns());
}

void window_resize_on_request()
{
    display_guarded([] {
        if (!window || display_lost()) return;
        const int64_t now = monotonic_ns();
        const auto given = resizes.settled(now);
        if (!given || fullscreen || *given == window_size) return;
        // The desktop's size, just out of fullscreen, is the manager's on the
        // way back to the window's own.
        int desk_w = 0, desk_h = 0;
        desktop_size(desk_w, desk_h);
        if (now - left_fullscreen_ns < kOwnSizeWaitNs && given->w == desk_w && given->h == desk_h)
            return;
        const ResizedWindow r = resized_window(picture_w, picture_h, aspect, *given);
        window_size = r.size;
        if (!(r.size == *given)) SDL_SetWindowSize(window, r.size.w, r.size.h);
        lay_out();
        if (r.scale == window_scale) return;
        window_scale = r.scale;
        setting_store(Setting::scale, std::to_string(r.scale));
    });
}

void window_show_palette(const RGB* p)
{
    if (frame.bitmap) presenter_set_palette(presenter, p);
}

void window_keep_palette(const RGB* p) { std::memcpy(kept_palette, p, sizeof(PALETTE)); }

const RGB* window_palette() { return kept_palette; }

void window_event(const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        resizes.seen({e.data1, e.data2}, monotonic_ns());
        lay_out();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (frame.bitmap) {
            presenter.every_row = presenter.whole_window = true;
            window_present();
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: pause_focus_gained(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: pause_focus_lost(); break;
    case SDL_WINDOWEVENT_CLOSE: request_quit(); break;
    default: break;
    }
}

bool window_open_plain(int w, int h) { return open_first(w, h, false, false); }

int z312_set_gfx_mode(int /*card*/, int w, int h, int, int)
{
    if (!open_first(w, h, setting_yes(Setting::aspect), true)) return -1;
    if (setting_yes(Setting::fullscreen)) display_guarded([] { set_fullscreen(true); });
    for (Setting s : {Setting::fullscreen, Setting::scale, Setting::aspect, Setting::scaling})
        setting_watch(s, follow_display_settings);
    return 0;
}

bool backend_has_window() { return window != nullptr; }
