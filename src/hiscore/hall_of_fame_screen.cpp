#include "hiscore/hall_of_fame_screen.h"

// Placeholders until the screens are built.
void show_hall_of_fame(const HISCORE*) {}
void enter_name(int, int, int, char* name, int) { name[0] = 0; }
