// What the real backend takes from inside Allegro 4.4's X11 driver. Built
// against Debian's 4.4.3 (liballeg.so.4.4, package liballegro4.4
// 2:4.4.3.1), which exports every symbol used here but declares only some of
// them in an installed header (allegro/platform/aintunix.h). Each is looked
// up by name when it is first needed, so a library that lacks one still
// runs, on the public path that each caller names:
//
//  - _bg_man_pthreads: the library's background manager
//    (x11_background_thread.cpp);
//  - _xwin_input_handler and _xwin_private_handle_input: the X input
//    callback (x11_input.cpp);
//  - _xwin: the driver's state (x11_driver_state.h);
//  - _xwin_update_screen(x, y, w, h): converts the screen bitmap's rows to
//    the window's format when they differ and puts them (XShmPutImage) in
//    one request, under the X lock;
//  - xwin_set_window_name(name, class): the names the library keeps for
//    the window's WM_CLASS (declared in its xalleg.h; x11_window_hints.cpp);
//  - _xwin_lock(bmp) / _xwin_unlock(bmp): take and give back that X lock (a
//    nesting mutex), the screen bitmap's acquire and release.
#pragma once

#include <dlfcn.h>

// A symbol of the library (or of any loaded object), or null.
template <typename T>
T* x11_symbol(const char* name)
{
    return reinterpret_cast<T*>(dlsym(RTLD_DEFAULT, name));
}

// Runs f with the driver's X lock held (the lock its background callbacks hold);
// once the display is lost (x11_errors.h), does not run it.
void x11_locked(void (*f)(void*), void* arg);

// Sends the rectangle x, y, w, h of the screen bitmap, written in place, to
// the window in one update. False when the
// symbol is missing: the caller then draws into a memory bitmap and blits it.
bool x11_update_window(int x, int y, int w, int h);

// Sends what the connection has buffered: a picture goes out when it is
// complete, not at the next wait.
void x11_flush();
