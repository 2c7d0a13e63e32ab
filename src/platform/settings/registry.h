// Every setting of zentrok.cfg, in one table: its name, the values it takes,
// its default, a line of help, the group an options screen lists it in, and
// whether a change takes effect only at the next start. Each subsystem
// still reads its own settings, through the typed reads below; the file
// itself, the overrides and the write-back are settings.h's.
//
// A new setting is a value of Setting and a row of kSettings, in the same
// place in both; a choice setting lists its choices as "first|second|...".
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rules/keys.h"
#include "rules/scale.h"
#include "rules/sound.h"

enum class Setting {
    fullscreen,
    scale,
    aspect,
    scaling,
    sound,
    music,
    music_synth,
    sound_volume,
    music_volume,
    key_left,
    key_right,
    key_fire,
    pad_fire,
    pad_pause,
    pad_back,
    pause_on_focus_loss,
};

enum class SettingKind { yes_no, number, key, choice };
enum class SettingGroup { display, sound, controls, pause_on_focus_loss };

struct SettingInfo {
    Setting id;
    const char* name;
    SettingKind kind;
    SettingGroup group;
    // The default: yes_no 1 or 0; number the value; key a scancode; choice
    // the index of a choice.
    int default_value;
    int lo = 0, hi = 0;                  // a number's range
    const char* choices = nullptr;       // a choice's choices, "first|second|..."
    const char* default_text = nullptr;  // a default worked out when read: how
    bool needs_restart = true;           // read at start-up only
    const char* help = "";
    bool percent = false;  // a number the options screen shows as a percentage of hi
};

// The rows, one kind each.
constexpr SettingInfo yes_no_setting(Setting id, const char* name, SettingGroup group, bool yes,
                                     bool needs_restart, const char* help)
{
    return {id,      name,    SettingKind::yes_no, group, yes ? 1 : 0, 0, 0,
            nullptr, nullptr, needs_restart,       help};
}
constexpr SettingInfo number_setting(Setting id, const char* name, SettingGroup group, int value,
                                     int lo, int hi, const char* default_text, const char* help,
                                     bool needs_restart = true)
{
    return {id, name,    SettingKind::number, group,         value, lo,
            hi, nullptr, default_text,        needs_restart, help};
}
// A loudness, 0 to 255 in the file, a percentage on the options screen.
constexpr SettingInfo volume_setting(Setting id, const char* name, int value, const char* help)
{
    SettingInfo row = number_setting(id, name, SettingGroup::sound, value, 0, 255, nullptr, help,
                                     false);
    row.percent = true;
    return row;
}
constexpr SettingInfo key_setting(Setting id, const char* name, int game_key, const char* help,
                                  bool needs_restart = true)
{
    return {id, name,    SettingKind::key, SettingGroup::controls, game_key, 0,
            0,  nullptr, nullptr,          needs_restart,          help};
}
constexpr SettingInfo choice_setting(Setting id, const char* name, SettingGroup group,
                                     const char* choices, int first, const char* help,
                                     bool needs_restart = true, const char* default_text = nullptr)
{
    return {id, name,    SettingKind::choice, group,         first, 0,
            0,  choices, default_text,        needs_restart, help};
}

// The pad's buttons a binding may take, by the pad library's names: all
// but the D-pad's and the north button (Y), which opens the options.
constexpr const char* kPadButtonChoices =
    "a|b|x|back|guide|start|leftstick|rightstick|leftshoulder|rightshoulder";
constexpr SettingInfo pad_setting(Setting id, const char* name, int first, const char* help)
{
    return choice_setting(id, name, SettingGroup::controls, kPadButtonChoices, first, help, false);
}

constexpr bool kRestart = true;
inline constexpr std::array<SettingInfo, 16> kSettings = {{
    yes_no_setting(Setting::fullscreen, "fullscreen", SettingGroup::display, false, !kRestart,
                   "play in full screen (Alt+Enter or F11 switches in play, and is kept)"),
    number_setting(Setting::scale, "scale", SettingGroup::display, kScaleMin, kScaleMin, kScaleMax,
                   "the largest that fits",
                   "show each game pixel as N x N screen pixels (a resized window keeps its scale)",
                   !kRestart),
    yes_no_setting(Setting::aspect, "aspect", SettingGroup::display, false, !kRestart,
                   "stretch the picture to 4:3, as a monitor of its time showed it"),
    choice_setting(Setting::scaling, "scaling", SettingGroup::display, "integer|fill", 0,
                   "in full screen, the largest whole scale that fits (integer) or the largest "
                   "size (fill), its pixels still sharp",
                   !kRestart),
    yes_no_setting(Setting::sound, "sound", SettingGroup::sound, true, kRestart,
                   "play the sound effects"),
    yes_no_setting(Setting::music, "music", SettingGroup::sound, true, kRestart, "play the music"),
    // Unset, the first choice whose soundfont is installed (music_synth.h).
    choice_setting(Setting::music_synth, "music_synth", SettingGroup::sound, "gm|fm|digmid", 0,
                   "what plays the music: General MIDI, an FM card, or the library's synthesiser",
                   kRestart, "gm when its soundfont is installed, else digmid"),
    volume_setting(Setting::sound_volume, "sound_volume", kGameSoundVolume,
                   "loudness of the sound effects"),
    volume_setting(Setting::music_volume, "music_volume", kGameMusicVolume,
                   "loudness of the music"),
    key_setting(Setting::key_left, "key_left", kGameKeyLeft,
                "the key that moves the base left in a game, beside the game's own", !kRestart),
    key_setting(Setting::key_right, "key_right", kGameKeyRight,
                "the key that moves the base right in a game, beside the game's own", !kRestart),
    key_setting(Setting::key_fire, "key_fire", kGameKeyFire,
                "the key that fires in a game, beside the game's own", !kRestart),
    pad_setting(Setting::pad_fire, "pad_fire", 0, "the pad's button that fires in a game"),
    pad_setting(Setting::pad_pause, "pad_pause", 5,
                "the pad's button that pauses a game and goes on from the pause"),
    pad_setting(Setting::pad_back, "pad_back", 3,
                "the pad's button that goes back, as Esc does: ends a game, leaves a screen"),
    yes_no_setting(Setting::pause_on_focus_loss, "pause_on_focus_loss",
                   SettingGroup::pause_on_focus_loss, true, !kRestart,
                   "pause a game when its window loses the focus"),
}};

constexpr const SettingInfo& setting_info(Setting s) { return kSettings[size_t(s)]; }
constexpr const char* setting_name(Setting s) { return setting_info(s).name; }

// The row of a name (matched without regard to case), or null.
const SettingInfo* find_setting(const std::string& name);
// The setting whose name is nearest to a name that is none (a letter or two
// wrong, missing, extra or swapped), or null when none is near.
const SettingInfo* nearest_setting(const std::string& name);

// ---- the typed reads ------------------------------------------------------------
// A yes_no setting.
bool setting_yes(Setting s);
// A number setting in its range; the table's default, or default_now for
// one whose default is worked out when it is read.
int setting_number(Setting s);
int setting_number(Setting s, int default_now);
// A choice setting: the index of the choice given (matched without regard to
// case), or its default when unset or not one of them (then reported).
int setting_choice(Setting s);
// A key setting as the player wrote it, or none when unset; the reader
// checks it and reports a bad one with setting_report.
std::optional<std::string> setting_given(Setting s);

// setting_store and settings_override of settings.h, by the table's name.
bool setting_store(Setting s, const std::string& value);
void settings_override(Setting s, const std::string& value);

// What a setting takes and its default, as the player writes them in the
// file ("yes / no", "1 to 21", "a key name"; "no", "space"), for the docs
// and the options screen.
std::string setting_values_text(const SettingInfo& s);
std::string setting_default_text(const SettingInfo& s);

// The index of value among choices ("first|second|..."), or -1.
int choice_index(const char* choices, const std::string& value);
// The choices as a list.
std::vector<std::string> choices_of(const char* choices);

// A group's heading on the options screen: "Display", "Sound", ...
const char* setting_group_title(SettingGroup g);

// ---- changes in play ------------------------------------------------------------
// A subsystem that can take a new value of a setting while the game runs
// says how, next to the code that reads it: apply runs, in the main thread,
// each time setting_changed names that setting (the options screen, after
// storing a value the player chose). A row that waits for a restart has
// none. Settings are named as in the file, so any table's rows can have one.
void setting_watch(const std::string& name, std::function<void()> apply);
void setting_watch(Setting s, std::function<void()> apply);
void setting_changed(const std::string& name);

// The value a default worked out when read came to in this run (scale: the
// largest that fits this desktop), told by the subsystem that worked it
// out, so that the options screen can show it; none before it is told.
void setting_default_now(Setting s, const std::string& value);
std::optional<std::string> setting_default_now(const std::string& name);

// The highest value a number setting takes in this run, below its range's
// top (scale: the largest window the desktop takes), told by the subsystem
// that knows it; the options screen steps no higher. The range's top before
// it is told.
void setting_highest_now(Setting s, int highest);
int setting_highest_now(const SettingInfo& row);
// Forgets every value and highest value told so far (tests: each case
// starts from a run that has worked out nothing).
void setting_defaults_now_clear();
