/*
 * Wraps driver functions found by name at run time: the update and the flush give up when their
 * symbol is missing, while x11_locked still runs f, without the lock.
 */
#include "platform/allegro_x11/x11_driver.h"

#include "platform/allegro_x11/x11_driver_state.h"
#include "platform/allegro_x11/x11_errors.h"

#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>

XwinHead* x11_driver_state() { return x11_symbol<XwinHead>("_xwin"); }

void x11_locked(void (*f)(void*), void* arg)
{
    if (x11_display_lost()) return;  // its calls would fail, or wait on a dead connection
    static auto* lock = x11_symbol<void(BITMAP*)>("_xwin_lock");
    static auto* unlock = x11_symbol<void(BITMAP*)>("_xwin_unlock");
    // Both or neither: a lock taken with no unlock found could never be given back.
    if (lock && unlock) lock(nullptr);
    f(arg);
    if (lock && unlock) unlock(nullptr);
}

bool x11_update_window(int x, int y, int w, int h)
{
    static auto* update = x11_symbol<void(int, int, int, int)>("_xwin_update_screen");
    if (!update || !screen) return false;
    update(x, y, w, h);
    return true;
}

void x11_flush()
{
    XwinHead* x = x11_driver_state();
    if (!x || !x->display) return;
    // The display travels as arg, since a plain function pointer can't carry a capture.
    x11_locked([](void* d) { XFlush(static_cast<Display*>(d)); }, x->display);
}
