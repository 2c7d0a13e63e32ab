// The real backend's window: a window at the desktop's depth that shows the
// game's 320x200 picture scaled up with sharp pixels, in a window or across
// the desktop (the window manager's fullscreen state, never a mode switch).
//
// The game draws into `screen` as on a 320x200 VGA. Here `screen` is an
// 8-bit memory bitmap of that size; the presenter turns its changed rows
// into the window's pixels through our own palette table whenever a wait
// begins, and sends them in one update. Palette changes and fades go
// through the same table, so the library's 8-bit emulation is never used.
// The window's calls of backend.h (set_gfx_mode, backend_has_window) are in
// window.cpp, the palette and its fades in window_palette.cpp; these are the
// rest of the backend's.
#pragma once

// Shows what the game drew since the last present: its changed rows, in one
// update. Nothing before the window opens.
void window_present();

// The game library destroys whatever `screen` points to when it shuts down,
// so the window's own screen goes back first. Also run at exit, before the
// library's own exit handler, in case the program leaves another way.
void window_restore_screen();

// Opens the window for a w x h picture of another kind than the game's (the
// console's text screen), at the largest whole scale that fits, without the
// game's display settings. The same calls then serve it. False when no
// window opens.
bool window_open_plain(int w, int h);

// Alt+Enter or F11 since the last look: the other of window and fullscreen,
// kept for the next run.
void window_toggle_fullscreen_on_request();

// A size the player gave the window that has settled (window_resize.h): the
// window keeps it, the picture at the largest whole scale that fits,
// centred on black; a new scale is kept for the next run. Nothing in
// fullscreen.
void window_resize_on_request();

// The whole scale the picture is shown at now (the window's, or fullscreen's).
int window_shown_scale();
// Print Screen since the last look: the picture shown saved (screenshot.h).
void window_screenshot_on_request();

// The palette the next present converts with: the whole picture is due
// again. Nothing before the window opens.
void window_show_palette(const RGB* p);
