#include "platform/allegro_x11/x11_render.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>

#include <algorithm>
#include <cstring>

#include "platform/allegro_x11/x11_driver.h"
#include "platform/allegro_x11/x11_driver_state.h"
#include "platform/allegro_x11/x11_shared_image.h"

namespace {
struct Target {
    Display* d = nullptr;
    Window window = 0;
    Pixmap pixmap = 0;
    GC gc = nullptr;
    XImage* image = nullptr;  // over the picture's pixels, never owning them
    // On a local server the rectangles go through shared memory, copied
    // there from the picture: only the requests pass through the socket.
    SharedImage shared;
    const BITMAP* pixels = nullptr;
    Picture dst = 0;
    // The pixmap seen through a scaling transform, one for each height a
    // source row takes on screen (two with the 4:3 aspect, one without).
    Picture src[2] = {0, 0};
    int row_height[2] = {0, 0};
    PictureLayout layout;
    int win_w = 0, win_h = 0;
} t;
bool active = false;
void (*library_redrawer)(int, int, int, int) = nullptr;
void (**redrawer)(int, int, int, int) = nullptr;

XRenderPictFormat* window_format(Display* d, Window w, XWindowAttributes* attr)
{
    int event = 0, error = 0;
    if (!XRenderQueryExtension(d, &event, &error)) return nullptr;
    if (!XGetWindowAttributes(d, w, attr)) return nullptr;
    return XRenderFindVisualFormat(d, attr->visual);
}

Picture scaled_source(XRenderPictFormat* format, int scale, int height)
{
    Picture p = XRenderCreatePicture(t.d, t.pixmap, format, 0, nullptr);
    char nearest[] = "nearest";
    XRenderSetPictureFilter(t.d, p, nearest, nullptr, 0);
    XTransform m{};
    m.matrix[0][0] = XDoubleToFixed(1.0 / scale);
    m.matrix[1][1] = XDoubleToFixed(1.0 / height);
    m.matrix[2][2] = XDoubleToFixed(1.0);
    XRenderSetPictureTransform(t.d, p, &m);
    return p;
}

// Source rows [y0, y1) of columns [x, x + w) into the window: the rows of
// one height in one composite, each row alone with the 4:3 aspect.
void composite(int x, int w, int y0, int y1)
{
    const PictureLayout& l = t.layout;
    for (int y = y0; y < y1;) {
        const int top = l.row_top[size_t(y)];
        const int h = l.row_top[size_t(y) + 1] - top;
        const int which = h == t.row_height[0] ? 0 : 1;
        const int end = l.aspect ? y + 1 : y1;
        XRenderComposite(t.d, PictOpSrc, t.src[which], None, t.dst, x * l.scale, y * h, 0, 0,
                         l.x0 + x * l.scale, l.y0 + top, unsigned(w * l.scale),
                         unsigned(l.row_top[size_t(end)] - top));
        y = end;
    }
}

void put_pixels(const PictureRect& r)
{
    if (XImage* shared = t.shared.image) {
        for (int y = r.y; y < r.y + r.h; ++y)
            std::memcpy(shared->data + y * shared->bytes_per_line + r.x * 4,
                        t.pixels->line[y] + r.x * 4, size_t(r.w) * 4);
        XShmPutImage(t.d, t.pixmap, t.gc, shared, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h),
                     False);
    } else {
        XPutImage(t.d, t.pixmap, t.gc, t.image, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h));
    }
}

void put(const PictureRect& r)
{
    put_pixels(r);
    composite(r.x, r.w, r.y, r.y + r.h);
}

// The window's area x, y, w, h again: black outside the picture, the
// picture from the pixmap inside. Also the driver's redrawer for exposures
// (called with its X lock held).
void redraw(int x, int y, int w, int h)
{
    if (!active) return;
    const PictureLayout& l = t.layout;
    const XRenderColor black{0, 0, 0, 0xFFFF};
    XRenderFillRectangle(t.d, PictOpSrc, t.dst, &black, x, y, unsigned(w), unsigned(h));
    // The source rows and columns the area touches.
    const int px0 = std::max(0, (x - l.x0) / l.scale);
    const int px1 = std::min(l.width / l.scale, (x + w - l.x0 + l.scale - 1) / l.scale);
    int py0 = 0, py1 = int(l.row_top.size()) - 1;
    while (py0 < py1 && l.y0 + l.row_top[size_t(py0) + 1] <= y) ++py0;
    while (py1 > py0 && l.y0 + l.row_top[size_t(py1) - 1] >= y + h) --py1;
    if (px1 > px0 && x + w > l.x0 && y + h > l.y0) composite(px0, px1 - px0, py0, py1);
}

void redraw_locked(int x, int y, int w, int h)
{
    struct Area {
        int x, y, w, h;
    } a{x, y, w, h};
    x11_locked(
        [](void* p) {
            auto* r = static_cast<Area*>(p);
            redraw(r->x, r->y, r->w, r->h);
        },
        &a);
}

struct Start {
    const BITMAP* pixels;
    bool ok;
};

void start(void* arg)
{
    auto* s = static_cast<Start*>(arg);
    XWindowAttributes attr{};
    XRenderPictFormat* format = window_format(t.d, t.window, &attr);
    // The picture's pixels are 32 bits (makecol32): a window of another
    // depth keeps the library's own conversion.
    if (!format || (attr.depth != 24 && attr.depth != 32)) return;
    // The window the manager manages is the driver's window's parent: its
    // size, fixed, as the library fixes it.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(t.d, t.window, &root, &parent, &children, &count)) return;
    if (children) XFree(children);
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize | PBaseSize;
    hints->min_width = hints->max_width = hints->base_width = t.win_w;
    hints->min_height = hints->max_height = hints->base_height = t.win_h;
    if (parent != root) {
        XSetWMNormalHints(t.d, parent, hints);
        XResizeWindow(t.d, parent, unsigned(t.win_w), unsigned(t.win_h));
    }
    XFree(hints);
    XResizeWindow(t.d, t.window, unsigned(t.win_w), unsigned(t.win_h));

    const BITMAP* b = s->pixels;
    t.pixmap = XCreatePixmap(t.d, t.window, unsigned(b->w), unsigned(b->h), unsigned(attr.depth));
    t.gc = XCreateGC(t.d, t.pixmap, 0, nullptr);
    t.image = XCreateImage(t.d, attr.visual, unsigned(attr.depth), ZPixmap, 0,
                           reinterpret_cast<char*>(b->line[0]), unsigned(b->w), unsigned(b->h), 32,
                           int(b->line[1] - b->line[0]));
    t.pixels = b;
    x11_share_image(t.d, attr.visual, attr.depth, b->w, b->h, t.shared);
    t.dst = XRenderCreatePicture(t.d, t.window, format, 0, nullptr);
    const int s0 = t.layout.row_top[1] - t.layout.row_top[0];
    int s1 = s0;
    for (size_t y = 1; y + 1 < t.layout.row_top.size(); ++y)
        if (t.layout.row_top[y + 1] - t.layout.row_top[y] != s0)
            s1 = t.layout.row_top[y + 1] - t.layout.row_top[y];
    t.row_height[0] = s0;
    t.row_height[1] = s1;
    t.src[0] = scaled_source(format, t.layout.scale, s0);
    t.src[1] = s1 == s0 ? t.src[0] : scaled_source(format, t.layout.scale, s1);
    s->ok = t.image && t.image->bits_per_pixel == 32;
}

void stop(void*)
{
    if (t.src[1] && t.src[1] != t.src[0]) XRenderFreePicture(t.d, t.src[1]);
    if (t.src[0]) XRenderFreePicture(t.d, t.src[0]);
    if (t.dst) XRenderFreePicture(t.d, t.dst);
    if (t.image) {
        t.image->data = nullptr;  // the picture's pixels are the caller's
        XDestroyImage(t.image);
    }
    x11_unshare_image(t.d, t.shared);
    if (t.gc) XFreeGC(t.d, t.gc);
    if (t.pixmap) XFreePixmap(t.d, t.pixmap);
    t = Target{};
}
}  // namespace

bool x11_render_available()
{
    static int known = -1;
    if (known < 0) {
        XwinHead* x = x11_driver_state();
        int event = 0, error = 0;
        known = x && x->display && x11_symbol<void*>("_xwin_window_redrawer") &&
                XRenderQueryExtension(x->display, &event, &error);
    }
    return known == 1;
}

bool x11_render_start(const BITMAP* pixels, const PictureLayout& layout, int win_w, int win_h)
{
    x11_render_stop();
    XwinHead* x = x11_driver_state();
    if (!x11_render_available() || !x->window || pixels->h < 2) return false;
    t.d = x->display;
    t.window = x->window;
    t.layout = layout;
    t.win_w = win_w;
    t.win_h = win_h;
    Start s{pixels, false};
    x11_locked(start, &s);
    if (!s.ok) {
        x11_locked(stop, nullptr);
        return false;
    }
    redrawer = x11_symbol<void (*)(int, int, int, int)>("_xwin_window_redrawer");
    library_redrawer = *redrawer;
    *redrawer = redraw_locked;
    active = true;
    return true;
}

void x11_render_stop()
{
    if (!active) return;
    active = false;
    *redrawer = library_redrawer;
    x11_locked(stop, nullptr);
}

void x11_render_rects(const std::vector<PictureRect>& rects)
{
    if (!active || rects.empty()) return;
    x11_locked(
        [](void* p) {
            for (const PictureRect& r : *static_cast<const std::vector<PictureRect>*>(p)) put(r);
            XFlush(t.d);
        },
        const_cast<std::vector<PictureRect>*>(&rects));
}

void x11_render_window()
{
    if (!active) return;
    x11_locked(
        [](void*) {
            put_pixels({0, 0, t.image->width, t.image->height});
            redraw(0, 0, t.win_w, t.win_h);
            XFlush(t.d);
        },
        nullptr);
}
