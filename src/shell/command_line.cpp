/*
 * Turns the program's arguments into a CommandLine and builds the usage, version and help texts.
 * The option table serves both ends: the parser looks each name up in it, gathers the values its
 * row asks for and calls the row's function, and the help prints the same rows. Such a function
 * either records into the CommandLine being filled and returns an empty string, or returns the
 * reason it refuses the value. The first refusal ends the parse. Nothing here prints, exits or
 * carries out an action; the caller gets the results as values.
 */
#include "shell/command_line.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/files/data_folder.h"
#include "platform/settings/registry.h"
#include "rules/scale.h"

// ZENTROK_VERSION comes from the build (the project's version).

namespace {
constexpr const char* kProgram = "zentrok";
constexpr size_t kHelpColumn = 20;   // where an option's help begins
constexpr size_t kHelpWidth = 80;    // no line of the help is longer
constexpr size_t kFilesColumn = 16;  // where a file's place begins

// What an option does with its value (empty for an option without one):
// records it in run, or returns why the value is not accepted.
using Apply = std::string (*)(const std::string& value, CommandLine& run);
using Apply2 = std::string (*)(const std::string& value, const std::string& second,
                               CommandLine& run);

// The parser gathers two arguments when second is set, and calls apply2 when that is set, apply
// otherwise, so a row must set both or neither. A row with a second also needs value: the error
// text for missing arguments adds it without a test for nullptr.
struct Option {
    const char* name;   // without the leading "--"
    const char* value;  // the value's name in the help, or nullptr: takes none
    const char* help;
    Apply apply;
    const char* second = nullptr;  // a second value's name ("--export REPLAY FILE"): apply2
    Apply2 apply2 = nullptr;
};

// Appends and does not look for an earlier entry: "--window --fullscreen" leaves two pairs for the
// one setting, in the order given. The empty return is the "accepted" answer, so that an option's
// function can end with a call of this.
std::string set(CommandLine& run, Setting s, const std::string& value)
{
    run.settings.emplace_back(setting_name(s), value);
    return "";
}

std::string scale(const std::string& value, CommandLine& run)
{
    char* end = nullptr;
    long n = std::strtol(value.c_str(), &end, 10);
    // strtol alone would take leading blanks and a sign, so the first character must be a digit;
    // *end catches a tail, as in "3x". A number too long for a long comes back as LONG_MAX and
    // fails the upper limit.
    if (value.empty() || *end != 0 || !(value[0] >= '0' && value[0] <= '9') || n < kScaleMin ||
        n > kScaleMax)
        return "a whole number from " + std::to_string(kScaleMin) + " to " +
               std::to_string(kScaleMax);
    // Recorded from the number, not from the text typed: "007" is stored as "7".
    return set(run, Setting::scale, std::to_string(n));
}

std::string scaling(const std::string& value, CommandLine& run)
{
    const SettingInfo& s = setting_info(Setting::scaling);
    if (choice_index(s.choices, value) >= 0) return set(run, Setting::scaling, value);
    // The reason ends the sentence "invalid argument ... not", hence "integer or fill". The list
    // must hold at least one " / ": without it find gives npos and replace throws
    // std::out_of_range.
    std::string listed = setting_values_text(s);  // "integer / fill"
    return listed.replace(listed.find(" / "), 3, " or ");
}

std::string data(const std::string& value, CommandLine& run)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a folder is accepted too.
    if (value.empty() || stat(value.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "a folder";
    run.data_folder = value;
    // A relative folder is tied to the working directory of this moment, so a later change of
    // directory does not move it: "files" given in /games becomes "/games/files". When getcwd
    // fails, the folder stays as it was typed.
    if (value[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) run.data_folder = std::string(cwd) + "/" + value;
    }
    return "";
}

// Must stand above kOptions, which keeps a pointer to this string's characters: objects of one
// source file are initialized from top to bottom, and the string has to live, unchanged, as long
// as the table.
const std::string kScaleHelp = "show each game pixel as N x N screen pixels (" +
                               std::to_string(kScaleMin) + " to " + std::to_string(kScaleMax) + ")";

std::string music_synth(const std::string& value, CommandLine& run)
{
    const SettingInfo& s = setting_info(Setting::music_synth);
    if (choice_index(s.choices, value) < 0) return setting_values_text(s);
    return set(run, Setting::music_synth, value);
}

// --verify and --export act instead of playing, as --list-replays does.
std::string act(CommandLine& run, CommandLine::Action action, const std::string& replay)
{
    if (replay.empty()) return "a replay file or last";
    // The first option that names an action keeps it: after --help, a later --verify does not
    // replace the help.
    if (run.action == CommandLine::Action::play) run.action = action;
    run.replay = replay;
    return "";
}

// A clip's scale and times are passed on as given once they read as numbers.
std::string clip_number(const std::string& value, std::string& out, bool whole)
{
    char* end = nullptr;
    const double n = std::strtod(value.c_str(), &end);
    // The leading digit keeps out what strtod would also read, such as "inf", "nan" or a sign;
    // half a second is therefore "0.5", not ".5". For a whole number the range is tested before
    // the cast, so the cast only sees values that fit a long; 2.5 becomes 2, differs from itself
    // and is refused.
    if (value.empty() || *end != 0 || !(value[0] >= '0' && value[0] <= '9') || n < 0 ||
        (whole && (n < 1 || n > kScaleMax || n != double(long(n)))))
        return whole ? "a whole number from 1 to " + std::to_string(kScaleMax) : "a number";
    out = value;
    return "";
}

// The order of the rows is the order of the help. Opposite options are two rows that write one
// setting: fullscreen and window, aspect and no-aspect. The functions capture nothing, as they
// must to be stored as plain function pointers.
const Option kOptions[] = {
    {"fullscreen", nullptr, "play in full screen",
     [](const std::string&, CommandLine& r) { return set(r, Setting::fullscreen, "yes"); }},
    {"window", nullptr, "play in a window",
     [](const std::string&, CommandLine& r) { return set(r, Setting::fullscreen, "no"); }},
    {"scale", "N", kScaleHelp.c_str(), scale},
    {"aspect", nullptr, "stretch the picture to 4:3, as a monitor of its time showed it",
     [](const std::string&, CommandLine& r) { return set(r, Setting::aspect, "yes"); }},
    {"no-aspect", nullptr, "square pixels",
     [](const std::string&, CommandLine& r) { return set(r, Setting::aspect, "no"); }},
    {"scaling", "MODE", "full screen at whole scales (integer) or filled (fill)", scaling},
    {"nosound", nullptr, "no sound effects",
     [](const std::string&, CommandLine& r) { return set(r, Setting::sound, "no"); }},
    {"nomusic", nullptr, "no music",
     [](const std::string&, CommandLine& r) { return set(r, Setting::music, "no"); }},
    {"music-synth", "NAME", "the music: gm (General MIDI), fm (an FM card) or digmid", music_synth},
    {"data", "DIR", "read the game's data files from DIR", data},
    {"playback", "FILE", "watch a recorded game again (FILE, or last for the newest)",
     [](const std::string& v, CommandLine& r) {
         // "--playback=" reaches this with an empty value, since the parser only checks that a
         // value was given. Unlike --verify, this option leaves the action as it is.
         if (v.empty()) return std::string("a replay file or last");
         r.playback = v;
         return std::string();
     }},
    {"verify", "REPLAY",
     "play a recorded game (a file, or last) again without a window; exit 3 "
     "when it does not come to the score it recorded",
     [](const std::string& v, CommandLine& r) { return act(r, CommandLine::Action::verify, v); }},
    {"export", "REPLAY", "write a recorded game (a file, or last) as FILE: an animated .gif",
     nullptr, "FILE",
     [](const std::string& v, const std::string& out, CommandLine& r) {
         if (out.empty()) return std::string("a file to write");
         r.clip_file = out;
         return act(r, CommandLine::Action::export_clip, v);
     }},
    {"export-scale", "N", "the exported game's pixels as N x N pixels",
     [](const std::string& v, CommandLine& r) { return clip_number(v, r.clip_scale, true); }},
    {"from", "SECONDS", "the export begins this far into the game",
     [](const std::string& v, CommandLine& r) { return clip_number(v, r.clip_from, false); }},
    {"to", "SECONDS", "the export ends this far into the game",
     [](const std::string& v, CommandLine& r) { return clip_number(v, r.clip_to, false); }},
    {"list-replays", nullptr, "list the kept recordings of your games and exit",
     [](const std::string&, CommandLine& r) {
         // Recording the action does not stop the parse, so a bad argument further on still turns
         // the whole result into a usage error. The same holds for --help and --version below.
         if (r.action == CommandLine::Action::play) r.action = CommandLine::Action::list_replays;
         return std::string();
     }},
    {"help", nullptr, "show this help and exit",
     [](const std::string&, CommandLine& r) {
         if (r.action == CommandLine::Action::play) r.action = CommandLine::Action::help;
         return std::string();
     }},
    {"version", nullptr, "show the version and exit",
     [](const std::string&, CommandLine& r) {
         if (r.action == CommandLine::Action::play) r.action = CommandLine::Action::version;
         return std::string();
     }},
};

// Only the full name matches; "--full" does not stand for "--fullscreen". The result points into
// the table and is nullptr for an unknown name.
const Option* find_option(const std::string& name)
{
    for (const Option& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// The help of an option from column `at`, its words carried over onto
// lines of their own at column `indent` so that no line passes kHelpWidth.
std::string wrapped_help(const std::string& help, size_t at, size_t indent = kHelpColumn)
{
    std::string out;
    size_t column = at;
    for (size_t i = 0; i < help.size();) {
        // At the last word find gives npos, which min brings back to the text's length; i then
        // passes the end and the loop stops.
        const size_t end = std::min(help.find(' ', i), help.size());
        const std::string word = help.substr(i, end - i);
        i = end + 1;
        // The first word finds column equal to at, so it goes out where the caller's line stands,
        // without a break. After that the 1 counts the space before the word: from column 75 a
        // word of 4 letters ends at 80 and fits, one of 5 would reach 81 and moves down. Words are
        // not split.
        if (column > at && column + 1 + word.size() > kHelpWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (column > at) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out + "\n";
}

// Starts from a fresh CommandLine, so whatever the arguments before the bad one recorded is
// dropped.
CommandLine failed(std::string message)
{
    CommandLine r;
    r.action = CommandLine::Action::usage_error;
    r.error = std::move(message);
    return r;
}
}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv)
{
    CommandLine run;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // "--" ends the options, and as the program takes no other arguments, it is accepted only
        // as the last one.
        if (arg == "--") {
            if (i + 1 < argc)
                return failed("unexpected argument '" + std::string(argv[i + 1]) + "'");
            break;
        }
        // rfind from position 0 can match only at the start, so this asks whether arg begins with
        // "--". A single "-" counts as an argument, "-x" as an option.
        if (arg.rfind("--", 0) != 0)
            return failed(arg.size() > 1 && arg[0] == '-' ? "unrecognized option '" + arg + "'"
                                                          : "unexpected argument '" + arg + "'");
        size_t eq = arg.find('=');
        // In "--scale=3" the '=' is at 7, so the name is the 5 characters from position 2. Only
        // the first '=' divides: "--data=a=b" gives the value "a=b".
        std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const Option* option = find_option(name);
        if (!option) return failed("unrecognized option '--" + name + "'");
        std::string value, second;
        if (option->second) {
            // Two values must come as separate arguments; the form with '=' is refused. Both are
            // known to exist before i moves.
            if (eq == std::string::npos && i + 2 < argc) {
                value = argv[++i];
                second = argv[++i];
            } else {
                return failed("option '--" + name + "' requires two arguments " + option->value +
                              " " + option->second);
            }
        } else if (option->value) {
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < argc) {
                // The next argument is taken whatever it looks like, even when it begins with
                // "--".
                value = argv[++i];
            } else {
                return failed("option '--" + name + "' requires an argument " + option->value);
            }
        } else if (eq != std::string::npos) {
            return failed("option '--" + name + "' doesn't allow an argument");
        }
        std::string why = option->apply2 ? option->apply2(value, second, run)
                                         : option->apply(value, run);
        // The reason must read on after "not": "invalid argument '30' for '--scale': not a whole
        // number from 1 to 21".
        if (!why.empty())
            return failed("invalid argument '" + value + "' for '--" + name + "': not " + why);
    }
    return run;
}

std::string usage_line() { return std::string("Usage: ") + kProgram + " [OPTION]..."; }

std::string usage_hint()
{
    return usage_line() + "\nTry '" + kProgram + " --help' for more information.\n";
}

// The two literals are joined at compile time, so ZENTROK_VERSION must be defined as a quoted
// string.
std::string version_text() { return "Zentrok " ZENTROK_VERSION; }

// An empty path stands for "no home folder" and gets its own wording in the list of files.
std::string help_text(const std::string& settings_path, const std::string& user_folder)
{
    std::string out = usage_line() +
                      "\n"
                      "A single-player arcade shooter: steer your base, shoot the alien ship.\n"
                      "\nOptions:\n";
    for (const Option& o : kOptions) {
        std::string left = std::string("  --") + o.name +
                           (o.value ? std::string(" ") + o.value : "") +
                           (o.second ? std::string(" ") + o.second : "");
        // "  --scale N" is 11 characters and gets 9 spaces; "  --music-synth NAME" already fills
        // all 20 and gets one, so its help begins at column 21.
        out += left + std::string(left.size() < kHelpColumn ? kHelpColumn - left.size() : 1, ' ');
        // The characters since the last newline are the column at which the help really begins,
        // which differs from kHelpColumn after a long left part.
        out += wrapped_help(o.help, out.size() - out.rfind('\n') - 1);
    }
    // The key list is laid out by hand and follows no table, so a changed key must be changed here
    // too. The label before the data folder's places is 16 characters wide to agree with
    // kFilesColumn, and wrapped_help supplies the newline that ends that entry; the two paths
    // after it are not wrapped.
    out +=
        "Options win over the settings file for this run only.\n"
        "\nKeys (a pad's controls in brackets):\n"
        "  title menu    Up/Down (or Left/Right) move, Enter choose, Tab hall of fame,\n"
        "                O or F10 options, Esc quit\n"
        "                [D-pad or left stick move, A or Start choose, Y options,\n"
        "                Back quit]\n"
        "  game          Left, Right move the base, Space fire, Esc end the game,\n"
        "                F1 255 lives, F2 another song, P or Pause pause (P, Pause or\n"
        "                Esc go on, O or F10 options)\n"
        "                [D-pad or left stick move, A fire, Start pause (and go on),\n"
        "                Back end the game (in a pause: go on), Y options in a pause]\n"
        "  options       Up/Down choose, Left/Right change, Enter act (a key setting\n"
        "                takes the next key you press), Esc leave\n"
        "                [D-pad or left stick, A or Start act, Back leave]\n"
        "  name entry    letters, Backspace, Enter; Esc enters \"Anonymous\"\n"
        "                [Up/Down change a letter, Right or A keep it, Left or X erase,\n"
        "                Start Enter, Back Esc]\n"
        "  game over, hall of fame\n"
        "                any key goes on [any button]\n"
        "  anywhere      Alt+Enter or F11 switch between a window and full screen,\n"
        "                Print Screen saves the picture in your pictures folder\n"
        "\nFiles:\n"
        "  data          " +
        wrapped_help("--data DIR, else $ZENTROK_DATA, else " + data_folder_search_places(),
                     kFilesColumn, kFilesColumn) +
        "  hall of fame  " +
        (user_folder.empty() ? std::string("SCORE.DAT in the data folder (no home folder)")
                             : user_folder + "/SCORE.DAT") +
        "\n"
        "  settings      " +
        (settings_path.empty() ? std::string("none (no home folder)") : settings_path) + "\n";
    return out;
}
