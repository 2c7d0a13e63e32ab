#include "shell/title_menu.h"

// Placeholder until the menu is built: returns at once, so the program goes
// straight from start-up to shutdown.
void title_menu() {}
