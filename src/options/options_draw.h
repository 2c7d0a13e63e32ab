// How the options screen looks: its picture drawn from the lines it lists,
// into the back buffer.
#pragma once

#include <string>
#include <vector>

#include "platform/settings/option_lines.h"

constexpr int kOptionsTitleY = 0;
constexpr int kOptionsFirstLineY = 20;
constexpr int kOptionsLinePitch = 15;
constexpr int kOptionsVisibleLines = 9;
constexpr int kOptionsHeadingX = 10;
constexpr int kOptionsLabelX = 24;
constexpr int kOptionsMarkerX = 12;
constexpr int kOptionsValueX = 184;
constexpr int kOptionsFootY = 158;  // the help and the status line
constexpr int kOptionsFootPitch = 13;
constexpr int kOptionsFootLines = 3;

// The colours, palette entries as the hall of fame and the menu use them.
constexpr int kOptionsTitleColour = 15;
constexpr int kOptionsHeadingColour = 14;
constexpr int kOptionsLabelColour = 11;
constexpr int kOptionsValueColour = 15;
constexpr int kOptionsSelectedColour = 68;  // the menu's selected word
constexpr int kOptionsHelpColour = 10;
constexpr int kOptionsStatusColour = 12;  // a problem
constexpr int kOptionsNoteColour = 7;     // a note: when a change takes effect
constexpr int kOptionsShadowColour = 0;

struct OptionsView {
    std::vector<OptionLine> lines;
    int selected = 0;  // the setting line the cursor is on
    int first = 0;     // the first line shown
    bool asking_key = false;
    OptionStatus status;
};

// Moves first so that the selected line shows, with its heading when it is
// a group's first.
void scroll_to_selected(OptionsView& v);
void draw_options(const OptionsView& v);
