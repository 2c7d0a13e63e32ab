// Where the title menu draws its moving parts at frame counter c (the count
// after the frame's own increment).
#pragma once

#include <cmath>

#include "platform/allegro312.h"

struct MENU_ANIMATION {
    int logo_x;
    int logo_y;
    int selected_x;  // the selected word, wobbling fast and wide
    int other_x;     // the other two words, drifting slowly
    fixed cursor_angle;
};

// The star turns by one of the library's 256 angle units per frame.
constexpr int kAngleUnitsPerTurn = 256;

inline MENU_ANIMATION menu_animation(float c)
{
    const double f = c;
    // rotate_sprite reads only the angle's low 24 bits (whole turns drop
    // out), so counting the turns modulo 256 draws the same star and keeps
    // itofix from overflowing once the menu has run 32768 frames.
    const int turn_units = static_cast<int>(std::trunc(f)) % kAngleUnitsPerTurn;
    return {
        static_cast<int>(std::trunc(40 + 20 * std::sin(f / 40))),
        static_cast<int>(std::trunc(10 + 5 * std::cos(f / 30))),
        static_cast<int>(std::trunc(70 + 15 * std::sin(f / 5))),
        static_cast<int>(std::trunc(70 + 3 * std::sin(f / 20))),
        itofix(turn_units),
    };
}
