/*
 * Pairs a 32-bit bitmap with an SDL surface over the same memory, so pixels the presenter converts
 * can be blitted to the window without an extra copy.
 */
#include "platform/sdl/window_frame.h"

#include <vector>

bool frame_fit(WindowFrame& f, int w, int h)
{
    // A bitmap whose surface failed stays in the frame, so asking again at this size returns false
    // without another try.
    if (f.bitmap && f.bitmap->w == w && f.bitmap->h == h) return f.surface != nullptr;
    frame_free(f);
    f.bitmap = create_bitmap_ex(32, w, h);
    if (!f.bitmap) return false;
    // A one-row bitmap has no second line pointer to measure from, so its pitch is four bytes a
    // pixel.
    const int pitch = h > 1 ? int(f.bitmap->line[1] - f.bitmap->line[0]) : w * 4;
    // The pixels as the presenter packs them (makecol32, the library's shifts).
    f.surface = SDL_CreateRGBSurfaceFrom(f.bitmap->line[0], w, h, 32, pitch,
                                         0xFFu << _rgb_r_shift_32, 0xFFu << _rgb_g_shift_32,
                                         0xFFu << _rgb_b_shift_32, 0);
    return f.surface != nullptr;
}

void frame_free(WindowFrame& f)
{
    // The surface borrows the bitmap's pixels, so it goes first.
    if (f.surface) SDL_FreeSurface(f.surface);
    if (f.bitmap) destroy_bitmap(f.bitmap);
    f = WindowFrame{};
}

bool frame_send(const WindowFrame& f, SDL_Window* window, const Presenter& p)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->w != f.bitmap->w || surface->h != f.bitmap->h) return false;
    std::vector<SDL_Rect> rects;
    if (p.sent_whole) {
        rects.push_back({0, 0, f.bitmap->w, f.bitmap->h});
    } else {
        rects.reserve(p.changed.size());
        for (const PictureRect& c : p.changed) {
            const PictureRect t = presenter_target_rect(p, c);
            rects.push_back({t.x, t.y, t.w, t.h});
        }
    }
    for (SDL_Rect r : rects) {
        // SDL writes the clipped rectangle back into its destination argument; the copy keeps that
        // out of the source rectangle.
        SDL_Rect to = r;
        SDL_BlitSurface(f.surface, &r, surface, &to);
    }
    SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size()));
    return true;
}
