// The command line: what each option sets for the run, and every way an
// argument is refused.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/command_line.h"

namespace {
using Settings = std::vector<std::pair<std::string, std::string>>;
using Action = CommandLine::Action;

// The arguments are taken by value, so putting the program name in front leaves the caller's table
// untouched. The parser gets the shape main receives, with the real arguments from index 1, but no
// null pointer follows the last one: the count alone marks the end.
CommandLine parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "zentrok");
    return parse_command_line(int(args.size()), args.data());
}
}  // namespace

TEST(CommandLine, EachOptionBecomesASettingForThisRun)
{
    struct Case {
        std::vector<const char*> args;
        Settings settings;
    };
    // Options with a value appear in both spellings, as a separate word and after an equals sign.
    // The empty first row holds that no arguments means play with no settings, and the closing
    // "--" of the last row adds none either.
    const Case cases[] = {
        {{}, {}},
        {{"--fullscreen"}, {{"fullscreen", "yes"}}},
        {{"--window"}, {{"fullscreen", "no"}}},
        {{"--scale", "3"}, {{"scale", "3"}}},
        {{"--scale=8"}, {{"scale", "8"}}},
        {{"--scale", "1"}, {{"scale", "1"}}},
        {{"--aspect"}, {{"aspect", "yes"}}},
        {{"--no-aspect"}, {{"aspect", "no"}}},
        {{"--scaling", "fill"}, {{"scaling", "fill"}}},
        {{"--scaling=integer"}, {{"scaling", "integer"}}},
        {{"--nosound"}, {{"sound", "no"}}},
        {{"--nomusic"}, {{"music", "no"}}},
        {{"--music-synth", "fm"}, {{"music_synth", "fm"}}},
        {{"--music-synth=digmid"}, {{"music_synth", "digmid"}}},
        {{"--music-synth", "gm"}, {{"music_synth", "gm"}}},
        // in order, so the last of two opposite options wins
        {{"--fullscreen", "--window", "--nosound", "--"},
         {{"fullscreen", "yes"}, {"fullscreen", "no"}, {"sound", "no"}}},
    };
    for (const Case& c : cases) {
        CommandLine r = parse(c.args);
        // The parser's own error text is printed on a mismatch, since a refused row would
        // otherwise show only a wrong action.
        EXPECT_EQ(r.action, Action::play) << r.error;
        // The comparison covers order and repeats: "--fullscreen --window" must give both
        // fullscreen entries, yes and then no, rather than one merged value.
        EXPECT_EQ(r.settings, c.settings);
        EXPECT_EQ(r.data_folder, "");
    }
}

TEST(CommandLine, DataNamesAFolderMadeAbsolute)
{
    EXPECT_EQ(parse({"--data", "/tmp"}).data_folder, "/tmp");
    EXPECT_EQ(parse({"--data=/"}).data_folder, "/");
    // What "." becomes depends on the directory the test runs in, so only the leading slash is
    // checked.
    CommandLine r = parse({"--data", "."});
    EXPECT_EQ(r.action, Action::play);
    EXPECT_EQ(r.data_folder.front(), '/');
}

TEST(CommandLine, HelpAndVersionAreActions)
{
    EXPECT_EQ(parse({"--help"}).action, Action::help);
    EXPECT_EQ(parse({"--version"}).action, Action::version);
    // A setting in front does not count as an action, so --version wins here although --fullscreen
    // comes before it and --help after it.
    EXPECT_EQ(parse({"--fullscreen", "--version", "--help"}).action, Action::version)
        << "the first wins";
    EXPECT_EQ(version_text(), "Zentrok 1.5");
    std::string help = help_text("/h/.config/zentrok/zentrok.cfg", "/h/.local/share/zentrok");
    // Searching backwards from position 0 can match only at the very start, so this holds that the
    // help opens with the usage line.
    EXPECT_EQ(help.rfind(usage_line() + "\n", 0), 0u);
    // The score file's path is the folder given above with SCORE.DAT joined on, while the settings
    // file's path must appear just as it was passed.
    for (const char* shown :
         {"--fullscreen", "--window", "--scale N", "--aspect", "--no-aspect", "--scaling MODE",
          "--nosound", "--nomusic", "--music-synth NAME", "--data DIR", "--help", "--version",
          "/h/.local/share/zentrok/SCORE.DAT", "/h/.config/zentrok/zentrok.cfg", "ZENTROK_DATA",
          "Space"})
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
}

TEST(CommandLine, AnUnknownOptionOrABadValueIsAnErrorNamingIt)
{
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // The rows for --scale sit at the edges of its range: 0 and 22 fall just outside 1 to 21. " 3"
    // and "2x" must fail as well, so a lenient number conversion that skips spaces or stops at the
    // first letter would not do. "--scale=" has a value, an empty one, and so gets a different
    // message from a bare "--scale". An unknown option is named without its "=1", and an error
    // after --help still beats the help.
    const Case cases[] = {
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"--fullscreen", "--bogus=1"}, "unrecognized option '--bogus'"},
        {{"-h"}, "unrecognized option '-h'"},
        {{"play"}, "unexpected argument 'play'"},
        {{"--", "play"}, "unexpected argument 'play'"},
        {{"--scale"}, "option '--scale' requires an argument N"},
        {{"--scale", "22"}, "invalid argument '22' for '--scale': not a whole number from 1 to 21"},
        {{"--scale", "0"}, "invalid argument '0' for '--scale': not a whole number from 1 to 21"},
        {{"--scale=-2"}, "invalid argument '-2' for '--scale': not a whole number from 1 to 21"},
        {{"--scale", "2x"}, "invalid argument '2x' for '--scale': not a whole number from 1 to 21"},
        {{"--scale", " 3"}, "invalid argument ' 3' for '--scale': not a whole number from 1 to 21"},
        {{"--scale="}, "invalid argument '' for '--scale': not a whole number from 1 to 21"},
        {{"--window=yes"}, "option '--window' doesn't allow an argument"},
        {{"--scaling", "stretch"},
         "invalid argument 'stretch' for '--scaling': not integer or fill"},
        {{"--scaling"}, "option '--scaling' requires an argument MODE"},
        {{"--data", "/nonexistent/folder"},
         "invalid argument '/nonexistent/folder' for '--data': not a folder"},
        {{"--data"}, "option '--data' requires an argument DIR"},
        {{"--help", "--bogus"}, "unrecognized option '--bogus'"},
        {{"--music-synth", "opl"},
         "invalid argument 'opl' for '--music-synth': not gm / fm / digmid"},
        {{"--music-synth"}, "option '--music-synth' requires an argument NAME"},
    };
    for (const Case& c : cases) {
        CommandLine r = parse(c.args);
        // The expected message labels the failure, because the rows carry no other name.
        EXPECT_EQ(r.action, Action::usage_error) << c.error;
        EXPECT_EQ(r.error, c.error);
    }
    EXPECT_EQ(usage_hint(),
              "Usage: zentrok [OPTION]...\nTry 'zentrok --help' for more information.\n");
}
