// What the options screen lists and what its keys do to a setting, made from
// a table of settings (the registry's kSettings, or a test's own): a heading
// for each group in the table's order of first appearance, a line for each
// setting under it (its name in words and its value now), the pad's line
// after the controls, and last, under "Problems", a line for each notice
// of this run (overlay/notices.h), so that none is lost at the first key. A row added to the table appears on the screen,
// steps through its values and is saved with no change here.
//
// Values are read and written by the setting's name, through settings.h, so
// the player's file keeps its other lines; a change is then applied at once
// by the setting's watcher (registry.h), or waits for the next start when
// the row says so.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/settings/registry.h"

struct OptionLine {
    enum class Kind { heading, setting, pad, notice } kind;
    std::string label;                 // "Display", "Sound volume", "Pad", a notice
    std::string value;                 // "yes", "175", "left", the pad's name
    const SettingInfo* row = nullptr;  // the setting of a setting line
    size_t notice = 0;                 // the notice of a notice line, in notices()
};

std::vector<OptionLine> option_lines(const SettingInfo* rows, size_t count);

// A setting's name in words: "sound_volume" as "Sound volume".
std::string option_label(const SettingInfo& row);
// The value as the player would write it, or the default's own words.
std::string option_value(const SettingInfo& row);

// What a change said, for the screen's status line: empty when it took
// effect and was kept, else why not (a problem), or when it takes effect
// (a note, not a problem).
struct OptionStatus {
    std::string text;
    bool problem = false;
};

// Left (-1) or Right (+1): a yes/no setting turns over, a percent row
// (shown as a percentage) moves to the next tenth, a number moves by a
// sixteenth of its range (at least 1) and stops at its ends (the top one
// the highest this run takes, setting_highest_now), a choice goes
// to the next one round, a key setting is left as it is (it takes a key).
OptionStatus option_step(const SettingInfo& row, int direction);
// Whether Enter asks for a key (a key setting) rather than stepping on.
bool option_takes_key(const SettingInfo& row);
// The key pressed for a key setting (a scancode): kept when it has a name
// and no other use in a game.
OptionStatus option_bind_key(const SettingInfo& row, int scancode);

// Whether Enter asks for a pad's button (a pad binding) rather than stepping on.
bool option_takes_button(const SettingInfo& row);
// The name of the pad's button pressed since the last call, or none.
std::optional<std::string> option_pad_press();
// The button pressed for a pad binding: kept when the binding takes it and
// no other pad binding of rows has it.
OptionStatus option_bind_button(const SettingInfo& row, const std::string& button,
                                const SettingInfo* rows, size_t count);
