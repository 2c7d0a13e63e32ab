/* Loaded into the game (LD_PRELOAD) by the player's-figures benchmark: the
 * CLOCK_MONOTONIC time of every call that sends a picture to the X server
 * (the library's XShmPutImage, our XPutImage and XRenderComposite), appended
 * as one 8-byte nanosecond count each to the file $ZENTROK_PICTURE_LOG.
 * The benchmark groups the calls of one frame. Works on any build of the
 * game, so the landed code and a new one are measured alike. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static int log_fd = -2;

static void note(void)
{
   if (log_fd == -2) {
      const char *path = getenv("ZENTROK_PICTURE_LOG");
      log_fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
   }
   if (log_fd < 0) return;
   struct timespec ts;
   clock_gettime(CLOCK_MONOTONIC, &ts);
   int64_t ns = (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
   if (write(log_fd, &ns, sizeof ns) != sizeof ns) log_fd = -1;
}

#define FORWARD(ret, name, params, args)                              \
   ret name params                                                    \
   {                                                                  \
      static ret(*real) params = 0;                                   \
      if (!real) *(void **)&real = dlsym(RTLD_NEXT, #name);           \
      note();                                                         \
      return real args;                                               \
   }

FORWARD(int, XShmPutImage,
        (Display *d, Drawable w, GC gc, XImage *i, int sx, int sy, int dx, int dy,
         unsigned int wd, unsigned int ht, Bool e),
        (d, w, gc, i, sx, sy, dx, dy, wd, ht, e))
FORWARD(int, XPutImage,
        (Display *d, Drawable w, GC gc, XImage *i, int sx, int sy, int dx, int dy,
         unsigned int wd, unsigned int ht),
        (d, w, gc, i, sx, sy, dx, dy, wd, ht))

void XRenderComposite(Display *d, int op, unsigned long src, unsigned long mask,
                      unsigned long dst, int sx, int sy, int mx, int my, int dx, int dy,
                      unsigned int w, unsigned int h)
{
   static void (*real)(Display *, int, unsigned long, unsigned long, unsigned long, int, int,
                       int, int, int, int, unsigned int, unsigned int) = 0;
   if (!real) *(void **)&real = dlsym(RTLD_NEXT, "XRenderComposite");
   note();
   real(d, op, src, mask, dst, sx, sy, mx, my, dx, dy, w, h);
}
