// The hall-of-fame screen and the name entry.
#pragma once

#include "hiscore/hiscore.h"

// Draws the ten entries over the hall-of-fame background and shows them,
// keeps them up until 150 ticks after the caller's last reset of tick_count,
// then waits for a key (dropping the ones typed before), sounds it and pauses
// 50 ticks. Returns with the key buffer empty and the table still shown.
void show_hall_of_fame(const HISCORE* table);

// Lets the player type a name of at most max_len characters into name (which
// has room for max_len characters and a zero byte), drawn straight onto the
// screen at (x, y) in the colour, over the back buffer's picture. Enter keeps
// the name as typed, Esc makes it "Anonymous".
void enter_name(int x, int y, int colour, char* name, int max_len);
