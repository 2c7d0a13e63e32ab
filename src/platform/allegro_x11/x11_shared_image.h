// An XImage in memory shared with a local X server (MIT-SHM): what is put
// from it crosses as a request alone, the pixels read by the server in
// place. The server reads them when it handles the request, so a caller
// rewrites a region only for a later put of it.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

struct SharedImage {
    XImage* image = nullptr;  // null: no shared memory (a remote server, no MIT-SHM)
    XShmSegmentInfo segment{};
};

// A w x h image of the visual's depth, attached on both sides; none when the
// server is remote or refuses. Call with the display's lock held.
SharedImage x11_share_image(Display* d, Visual* visual, int depth, int w, int h);
// Detaches and frees it (nothing for none).
void x11_unshare_image(Display* d, SharedImage& s);
