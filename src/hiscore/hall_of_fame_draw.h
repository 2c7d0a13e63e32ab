// The picture of the hall-of-fame screen: the background, the headings, the
// ten entries with their shadows and, when the scores could not be kept, a
// line that says so at the bottom. Drawn into the back buffer only.
#pragma once

#include "hiscore/hiscore.h"

#include <string>

void draw_hall_of_fame(const HISCORE* table);

// The line at the bottom of a screen that tells the player a file of theirs
// could not be kept (the scores here; a game's replay on the title menu).
void draw_save_problem(const std::string& problem);
