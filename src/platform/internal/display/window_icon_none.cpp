// No rendered icon: the window keeps the desktop's default one.
#include "platform/internal/display/window_icon.h"

const WindowIcon kWindowIcons[1] = {{0, nullptr}};
const int kWindowIconCount = 0;
