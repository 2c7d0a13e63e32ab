// The hall-of-fame screen and the name entry.
#pragma once

#include "hiscore/hiscore.h"

void show_hall_of_fame(const HISCORE* table);
// Lets the player type a name of at most max_len characters into name,
// drawn straight onto the screen at (x, y) over the back buffer's picture.
void enter_name(int x, int y, int colour, char* name, int max_len);
