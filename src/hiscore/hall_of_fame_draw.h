// The picture of the hall-of-fame screen: the background, the headings, the
// ten entries with their shadows and, when the scores could not be kept, a
// line that says so at the bottom. Drawn into the back buffer only.
#pragma once

#include "hiscore/hiscore.h"

void draw_hall_of_fame(const HISCORE* table);
