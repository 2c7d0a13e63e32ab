/* The reference for the window benchmark: a bare Allegro X11 program with a
 * 320x200 window that does nothing but sleep one frame (26.82 ms) at a time.
 * Whatever it costs is the floor the library's X11 system sets. */
#include <allegro.h>
#include <time.h>

int main(void)
{
   struct timespec frame = {0, 26820000};
   if (allegro_init() != 0) return 1;
   install_timer();
   install_keyboard();
   set_color_depth(8);
   if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 320, 200, 0, 0) != 0) return 1;
   set_window_title("Reference");
   for (;;) nanosleep(&frame, NULL);
   return 0;
}
END_OF_MAIN()
