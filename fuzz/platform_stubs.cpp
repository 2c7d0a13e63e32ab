// The backend hooks that the platform layer's key reads call: a fuzz target
// has no window and never waits for a key.
#include "platform/backend.h"

bool backend_has_window() { return false; }
void backend_idle() {}
