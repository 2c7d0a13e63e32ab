/*
 * Builds an XImage over a System V segment that this process and the X server both map, and takes
 * it down again. Each failed step leaves the SharedImage empty, and its image pointer tells
 * teardown whether there is anything to release.
 */
#include "platform/allegro_x11/x11_shared_image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace {
bool local_server(Display* d)
{
    // ":0" and "unix:0" pass; "host:0" does not.
    const char* name = DisplayString(d);
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

char* const kNotAttached = reinterpret_cast<char*>(-1);
}  // namespace

void x11_share_image(Display* d, Visual* visual, int depth, int w, int h, SharedImage& s)
{
    s = SharedImage{};
    if (!local_server(d) || !XShmQueryExtension(d)) return;
    XImage* image = XShmCreateImage(d, visual, unsigned(depth), ZPixmap, nullptr, &s.segment,
                                    unsigned(w), unsigned(h));
    if (!image) return;
    // Sized by the image's own row stride: 1280 bytes by 200 rows takes 256000.
    s.segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(h),
                             IPC_CREAT | 0600);
    if (s.segment.shmid < 0) {
        XDestroyImage(image);
        s = SharedImage{};
        return;
    }
    s.segment.shmaddr = image->data = static_cast<char*>(shmat(s.segment.shmid, nullptr, 0));
    s.segment.readOnly = True;
    const bool attached = s.segment.shmaddr != kNotAttached && XShmAttach(d, &s.segment);
    // The attach is only queued until this round trip; the removal mark must come after it.
    XSync(d, False);
    shmctl(s.segment.shmid, IPC_RMID, nullptr);  // gone once both sides detach
    if (!attached) {
        if (s.segment.shmaddr != kNotAttached) shmdt(s.segment.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        s = SharedImage{};
        return;
    }
    // Set last, so non-null means attached on both sides.
    s.image = image;
}

void x11_unshare_image(Display* d, SharedImage& s)
{
    if (!s.image) return;
    XShmDetach(d, &s.segment);
    XSync(d, False);
    shmdt(s.segment.shmaddr);
    s.image->data = nullptr;
    XDestroyImage(s.image);
    s = SharedImage{};
}
