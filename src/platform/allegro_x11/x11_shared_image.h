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

// Makes s a w x h image of the visual's depth, attached on both sides, or
// none when the server is remote or refuses. The image keeps the address of
// s.segment: s stays where it is while it is shared. Call with the
// display's lock held.
void x11_share_image(Display* d, Visual* visual, int depth, int w, int h, SharedImage& s);
// Detaches and frees it (nothing for none).
void x11_unshare_image(Display* d, SharedImage& s);
