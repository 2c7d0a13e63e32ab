/* The reference for the player's-figures benchmark: a bare Allegro X11
 * program with a window of the given size (320x200 unless told) that does
 * nothing but sleep one frame (26.82 ms) at a time. Whatever it costs, and
 * costs the X server, is the floor the library's X11 system sets.
 *   reference_sleeper [WIDTH HEIGHT] */
#include <allegro.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char **argv)
{
   struct timespec frame = {0, 26820000};
   int w = argc > 2 ? atoi(argv[1]) : 320, h = argc > 2 ? atoi(argv[2]) : 200;
   if (allegro_init() != 0) return 1;
   install_timer();
   install_keyboard();
   set_color_depth(8);
   if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) != 0) return 1;
   set_window_title("Reference");
   for (;;) nanosleep(&frame, NULL);
   return 0;
}
END_OF_MAIN()
