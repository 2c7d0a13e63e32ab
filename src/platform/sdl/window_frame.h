// The window's pixels: a 32-bit bitmap of the window's drawable size that
// the presenter converts into, and the parts of it that changed sent to
// the window surface (SDL_UpdateWindowSurfaceRects), converted by SDL's
// blit where the window's format is another.
#pragma once

#include <SDL.h>

#include "platform/allegro312.h"
#include "platform/internal/display/presenter.h"

struct WindowFrame {
    BITMAP* bitmap = nullptr;
    SDL_Surface* surface = nullptr;  // the same pixels, for SDL's blit
};

// The frame at w x h, made anew when it has another size. False when it
// cannot be made.
bool frame_fit(WindowFrame& f, int w, int h);
void frame_free(WindowFrame& f);
// Sends what the presenter's last present changed (all of it when it sent
// the whole target). False, sending nothing, when the window's surface has
// another size than the frame now.
bool frame_send(const WindowFrame& f, SDL_Window* window, const Presenter& p);
