#include "platform/allegro_x11/x11_driver.h"

#include "platform/allegro_x11/x11_driver_state.h"

#define ALLEGRO_NO_COMPATIBILITY
#include <allegro.h>

XwinHead* x11_driver_state() { return x11_symbol<XwinHead>("_xwin"); }

void x11_locked(void (*f)(void*), void* arg)
{
    static auto* lock = x11_symbol<void(BITMAP*)>("_xwin_lock");
    static auto* unlock = x11_symbol<void(BITMAP*)>("_xwin_unlock");
    if (lock && unlock) lock(nullptr);
    f(arg);
    if (lock && unlock) unlock(nullptr);
}

bool x11_update_window(int y, int h)
{
    static auto* update = x11_symbol<void(int, int, int, int)>("_xwin_update_screen");
    if (!update || !screen) return false;
    update(0, y, SCREEN_W, h);
    return true;
}
