// Where the title menu draws its three items: each word in two spellings
// (capitals while selected), its row, and the row of the spinning star that
// marks the selected one at the left edge.
#pragma once

#include <array>

struct MENU_ITEM {
    const char* selected_text;
    const char* text;
    int text_y;
    int cursor_y;
};

constexpr int kMenuGame = 0;
constexpr int kMenuHallOfFame = 1;
constexpr int kMenuQuit = 2;
constexpr std::array<MENU_ITEM, 3> kMenuItems = {{
    {"GAME", "Game", 80, 90},
    {"HALL OF FAME", "Hall of fame", 110, 120},
    {"QUIT", "Quit", 150, 160},
}};

constexpr int kMenuFrameTicks = 10;  // 37.29 menu frames a second at most
constexpr int kMenuSelectedColour = 68;
constexpr int kMenuOtherColour = 42;
constexpr int kMenuCursorX = 0;
