/* Run by the player's-figures benchmark on a game's X server: the
 * CLOCK_MONOTONIC time at which each change to the screen's pixels reaches
 * this client (XDamage on the root window, a rectangle an event), appended
 * as one 8-byte nanosecond count each to the file given. The server reports
 * what was drawn, whoever drew it and however, so any build of the game, on
 * any backend, is measured alike and nothing is loaded into it. Prints
 * "ready" once it listens.
 *   damage_log LOG */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char **argv)
{
   if (argc != 2) {
      fprintf(stderr, "usage: damage_log LOG\n");
      return 2;
   }
   Display *d = XOpenDisplay(NULL);
   int event_base, error_base;
   if (!d || !XDamageQueryExtension(d, &event_base, &error_base)) {
      fprintf(stderr, "damage_log: no display, or no DAMAGE extension\n");
      return 1;
   }
   int fd = open(argv[1], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
   if (fd < 0) {
      perror(argv[1]);
      return 1;
   }
   XDamageCreate(d, DefaultRootWindow(d), XDamageReportRawRectangles);
   XSync(d, False);
   printf("ready\n");
   fflush(stdout);
   for (;;) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type != event_base + XDamageNotify) continue;
      struct timespec ts;
      clock_gettime(CLOCK_MONOTONIC, &ts);
      int64_t ns = (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
      if (write(fd, &ns, sizeof ns) != sizeof ns) return 1;
   }
}
