/* The start-up reference for the player's-figures benchmark: a bare SDL2
 * program that opens a window of the given size (960x600 unless told),
 * shows one grey picture through its window surface and sleeps. Its exec to
 * the first picture on the server is the floor the desktop library sets.
 *   reference_picture [WIDTH HEIGHT] */
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
   int w = argc > 2 ? atoi(argv[1]) : 960, h = argc > 2 ? atoi(argv[2]) : 600;
   SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
   if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
   SDL_Window *win = SDL_CreateWindow("Reference", SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, w, h, 0);
   if (!win) return 1;
   SDL_Surface *s = SDL_GetWindowSurface(win);
   if (!s) return 1;
   SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 128, 128, 128));
   SDL_UpdateWindowSurface(win);
   for (;;) SDL_WaitEvent(NULL);
}
