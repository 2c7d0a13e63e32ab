// Opening the game's window anew (a fullscreen toggle, another size) without
// the pause taking it for the player leaving: the library unmaps the window
// and maps it again, and the focus leaves it on the way. A window manager
// gives the focus back; without one nobody does.
#pragma once

#include <functional>

// Runs open (which opens the window anew) with the pause told of it
// (pause_window_reopening), then takes the X events of the remap at once
// and, when the window had the focus, waits up to a second for it to come
// back, giving it back itself when nobody holds it.
void reopen_keeping_focus(const std::function<void()>& open);
