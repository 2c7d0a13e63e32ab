// What the options screen lists and what its keys do, made from a scratch
// table of settings: a row the registry does not have appears, steps through
// its values and is saved like any other, the player's other lines kept.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "platform/allegro312.h"
#include "platform/overlay/notices.h"
#include "platform/settings/option_lines.h"
#include "platform/settings/settings.h"
#include "temp_folder.h"

namespace {
// A choice setting of another issue's kind ("scaling"), which no code of the
// options knows, among rows of each other kind.
const std::array<SettingInfo, 6> kScratch = {{
    yes_no_setting(Setting::fullscreen, "fullscreen", SettingGroup::display, false, !kRestart,
                   "full screen"),
    choice_setting(Setting(100), "scaling", SettingGroup::display, "integer|fill", 0,
                   "how the picture fills the screen", !kRestart),
    number_setting(Setting::sound_volume, "sound_volume", SettingGroup::sound, 255, 0, 255, nullptr,
                   "loudness", !kRestart),
    yes_no_setting(Setting::music, "music", SettingGroup::sound, true, kRestart, "music"),
    key_setting(Setting::key_left, "key_left", KEY_LEFT, "moves left", !kRestart),
    number_setting(Setting::scale, "scale", SettingGroup::display, 1, 1, 8, "the largest that fits",
                   "scale"),
}};
// Looks a scratch row up by its name in the file. The reference points into the static table, so
// it stays good for the whole run. A name that is not in the table throws, which fails the test
// instead of handing it some other row.
const SettingInfo& row(const char* name)
{
    for (const SettingInfo& r : kScratch)
        if (std::string(r.name) == name) return r;
    throw std::logic_error(name);
}

// Gives each test its own settings file in a scratch folder, holding one setting with a remark
// beside it, and counts the changes that are applied at once. The count covers the rows of
// kScratch, since those are the names watched.
struct OptionLines : TempFolder {
    std::filesystem::path cfg;
    int applied = 0;  // runs of the watchers
    void SetUp() override
    {
        // The base goes first: cfg is built from its folder.
        TempFolder::SetUp();
        cfg = dir / "zentrok.cfg";
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before settings_load reads it.
        std::ofstream(cfg) << "# my settings\nfullscreen = no   # in a window\n";
        settings_load(cfg.string());
        notices_clear();
        // Watched after the load, so that the count starts from zero with the file's values
        // already in.
        for (const SettingInfo& r : kScratch) setting_watch(r.name, [this] { ++applied; });
    }
    void TearDown() override
    {
        // The watchers hold a pointer to this fixture, which gtest destroys after each test; one
        // left in place would write to freed memory on a later change.
        for (const SettingInfo& r : kScratch) setting_watch(r.name, nullptr);
        settings_clear();
        notices_clear();
        TempFolder::TearDown();
    }
};
}  // namespace

TEST_F(OptionLines, EachGroupIsAHeadingOverItsSettingsWithThePadAfterTheControls)
{
    struct Expected {
        OptionLine::Kind kind;
        const char* label;
        const char* value;
    };
    using K = OptionLine::Kind;
    // The lines go by group, not by the table's order: scale is the last row of kScratch and still
    // comes under Display. Labels are the names with a capital and spaces for underscores. Scale
    // has no number yet, so the words for its default stand in. With no notices posted there is no
    // heading for problems.
    const Expected expected[] = {
        {K::heading, "Display", ""},        {K::setting, "Fullscreen", "no"},
        {K::setting, "Scaling", "integer"}, {K::setting, "Scale", "the largest that fits"},
        {K::heading, "Sound", ""},          {K::setting, "Sound volume", "255"},
        {K::setting, "Music", "yes"},       {K::heading, "Controls", ""},
        {K::setting, "Key left", "left"},   {K::pad, "Pad", "none"},
    };
    const std::vector<OptionLine> lines = option_lines(kScratch.data(), kScratch.size());
    // Has to stop the test: the loop below indexes expected by the position in lines.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].kind, expected[i].kind);
        EXPECT_EQ(lines[i].label, expected[i].label);
        EXPECT_EQ(lines[i].value, expected[i].value);
        // A heading or the pad's line has no row behind it, so code that steps a line must look at
        // row first.
        EXPECT_EQ(lines[i].row != nullptr, expected[i].kind == K::setting);
    }
}

TEST_F(OptionLines, ANewRowStepsThroughItsChoicesAndIsSavedKeepingThePlayersLines)
{
    const SettingInfo& scaling = row("scaling");
    EXPECT_EQ(option_step(scaling, +1).text, "");
    EXPECT_EQ(option_value(scaling), "fill");
    EXPECT_EQ(applied, 1) << "applied at once";
    // Scaling was not in the file, so its line is added at the end.
    EXPECT_EQ(file_text(cfg), "# my settings\nfullscreen = no   # in a window\nscaling = fill\n");
    EXPECT_EQ(option_step(scaling, +1).text, "");
    EXPECT_EQ(option_value(scaling), "integer") << "round to the first";
    EXPECT_EQ(option_step(scaling, -1).text, "");
    EXPECT_EQ(option_value(scaling), "fill");

    EXPECT_EQ(option_step(row("fullscreen"), -1).text, "");
    // Fullscreen was in the file, so its value is replaced where it stands and the remark after it
    // survives. With two values, a step back from "no" goes round to "yes".
    EXPECT_EQ(file_text(cfg), "# my settings\nfullscreen = yes   # in a window\nscaling = fill\n");
    // Three steps of scaling and one of fullscreen, each applied once.
    EXPECT_EQ(applied, 4);
}

// The range 0 to 255 gives a step of 16: 255, 239, 223, 207. Unlike a choice, a number does not go
// round at its ends.
TEST_F(OptionLines, ANumberMovesByASixteenthOfItsRangeAndStopsAtItsEnds)
{
    const SettingInfo& volume = row("sound_volume");
    const char* const from_top[] = {"239", "223", "207"};
    for (const char* v : from_top) {
        option_step(volume, -1);
        EXPECT_EQ(option_value(volume), v);
    }
    // From 207, 13 steps reach the bottom (12 leave 15, and the next is held at 0); the rest must
    // change nothing. Going up, 240 + 16 would be 256 and is held at 255.
    for (int i = 0; i < 20; ++i) option_step(volume, -1);
    EXPECT_EQ(option_value(volume), "0");
    option_step(volume, +1);
    EXPECT_EQ(option_value(volume), "16");
    for (int i = 0; i < 20; ++i) option_step(volume, +1);
    EXPECT_EQ(option_value(volume), "255");
    const int applied_at_the_end = applied;
    EXPECT_EQ(option_step(volume, +1).text, "");
    EXPECT_EQ(applied, applied_at_the_end) << "nothing changed, nothing applied";

    // A default worked out in this run is where the steps start.
    const SettingInfo& scale = row("scale");
    // Scale runs from 1 to 8, where a sixteenth is less than one, so the step is a whole 1: from 3
    // to 4.
    setting_default_now(Setting::scale, "3");
    EXPECT_EQ(option_value(scale), "3");
    option_step(scale, +1);
    EXPECT_EQ(option_value(scale), "4");
    // The newline in front makes sure the setting starts a line of its own, and is not the tail of
    // another.
    EXPECT_NE(file_text(cfg).find("\nscale = 4\n"), std::string::npos);
}

// The percentage is of 255, rounded: 175 is 68.6, shown as 69%. A step goes to the next whole
// tenth, so up from 69% is 70%, not 79%. What is saved is the number: 70% is 178.5, saved as 179,
// which reads back as 70%.
TEST_F(OptionLines, AVolumeReadsAsAPercentageAndStepsByTenthsBetweenItsEnds)
{
    const SettingInfo& volume = setting_info(Setting::music_volume);
    ASSERT_TRUE(setting_store(Setting::music_volume, "175"));
    EXPECT_EQ(option_value(volume), "69%");
    const struct {
        int direction;
        const char *shown, *saved;
    } steps[] = {
        {+1, "70%", "179"}, {+1, "80%", "204"},  {-1, "70%", "179"},
        {-1, "60%", "153"}, {+1, "70%", "179"},  {+1, "80%", "204"},
        {+1, "90%", "230"}, {+1, "100%", "255"}, {+1, "100%", "255"},
    };
    // Each step starts from what the one before it saved, so the order of the table matters.
    for (const auto& s : steps) {
        option_step(volume, s.direction);
        EXPECT_EQ(option_value(volume), s.shown);
        EXPECT_EQ(setting_value("music_volume").value_or(""), s.saved);
    }
    for (int i = 0; i < 12; ++i) option_step(volume, -1);
    EXPECT_EQ(option_value(volume), "0%");
    EXPECT_EQ(setting_value("music_volume").value_or(""), "0");
}

TEST_F(OptionLines, EveryProblemOfTheRunIsListedLastAndStaysAsTheKeysGoOn)
{
    notice_post("/home/p/.config/zentrok/zentrok.cfg line 2: scale = \"big\" is not a number");
    notice_post("/home/p/.config/zentrok/zentrok.cfg line 5: unknown setting 'x'");
    // The second round lists again after a setting has changed: neither listing the problems nor
    // stepping a row uses them up.
    for (int round = 0; round < 2; ++round) {
        const std::vector<OptionLine> lines = option_lines(kScratch.data(), kScratch.size());
        // Keeps n - 3 below from wrapping round, as the size is unsigned.
        ASSERT_GE(lines.size(), 3u);
        const size_t n = lines.size();
        EXPECT_EQ(lines[n - 3].kind, OptionLine::Kind::heading);
        EXPECT_EQ(lines[n - 3].label, "Problems");
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(lines[n - 2 + i].kind, OptionLine::Kind::notice);
            EXPECT_EQ(lines[n - 2 + i].label, notices()[i]);
            // The line carries the notice's place in notices(), in the order they were posted.
            EXPECT_EQ(lines[n - 2 + i].notice, i);
        }
        option_step(row("fullscreen"), +1);  // a key on the screen
    }
}

TEST_F(OptionLines, ASettingThatWaitsForARestartSaysSoAndIsNotApplied)
{
    const SettingInfo& music = row("music");
    const OptionStatus said = option_step(music, +1);
    EXPECT_EQ(said.text, "Music: from the next start");
    EXPECT_FALSE(said.problem) << "a note, in a neutral colour";
    // A refused key is the contrast: its status is marked as a problem, where the restart's is
    // not.
    EXPECT_TRUE(option_bind_key(row("key_left"), KEY_ESC).problem);
    EXPECT_EQ(option_value(music), "no");
    // Music did change and is saved, but its watcher must not run before the restart.
    EXPECT_EQ(applied, 0);
    EXPECT_NE(file_text(cfg).find("\nmusic = no\n"), std::string::npos);
}

TEST_F(OptionLines, AKeySettingTakesAKeyWithANameAndNoOtherUseInAGame)
{
    const SettingInfo& left = row("key_left");
    EXPECT_TRUE(option_takes_key(left));
    EXPECT_FALSE(option_takes_key(row("music")));
    EXPECT_EQ(option_step(left, +1).text, "") << "Left and Right leave a key as it is";
    EXPECT_EQ(option_value(left), "left");
    // A refusal must give a reason and leave the old key bound, so "left" is still there for the
    // next one tried.
    for (int reserved : kReservedKeys) {
        EXPECT_NE(option_bind_key(left, reserved).text, "") << reserved;
        EXPECT_EQ(option_value(left), "left");
    }
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(option_bind_key(left, KEY_A).text, "");
    EXPECT_EQ(option_value(left), "a");
    EXPECT_EQ(applied, 1);
    EXPECT_NE(file_text(cfg).find("\nkey_left = a\n"), std::string::npos);
    EXPECT_EQ(option_bind_key(left, KEY_LCONTROL).text, "");
    EXPECT_EQ(option_value(left), "lctrl");
}

TEST_F(OptionLines, ASaveThatFailsIsSaidOnTheStatusLineAndTheChangeHoldsForTheRun)
{
    // A plain file where the path below needs a folder: nothing can be created under it, whatever
    // the user's permissions.
    std::ofstream(dir / "in-the-way") << "x";
    // Capturing begins before the load, so the comparison with said also shows that loading from
    // this path prints nothing.
    testing::internal::CaptureStderr();
    settings_load((dir / "in-the-way" / "zentrok.cfg").string());
    const std::string status = option_step(row("scaling"), +1).text;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(status.find("settings not saved"), std::string::npos) << status;
    EXPECT_EQ(said, status + "\n");
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back(), status);
    // The new value is held in memory although the file could not be written.
    EXPECT_EQ(option_value(row("scaling")), "fill");
}

TEST_F(OptionLines, AChoiceNotMadeShowsTheOneWorkedOutInThisRunAndStepsFromIt)
{
    // Like music_synth: its default depends on what is installed.
    const SettingInfo synth = choice_setting(
        Setting::music_synth, "music_synth", SettingGroup::sound, "gm|fm|digmid", 0,
        "what plays the music", kRestart, "gm when installed, else digmid");
    // Digmid is the last of the three choices, so one step on goes round to gm. Counted from the
    // table's first, gm, the same step would have given fm.
    setting_default_now(Setting::music_synth, "digmid");
    EXPECT_EQ(option_value(synth), "digmid") << "the one in effect, not the table's first";
    EXPECT_EQ(option_step(synth, +1).text, "Music synth: from the next start");
    EXPECT_EQ(option_value(synth), "gm") << "round from the one in effect";
    EXPECT_NE(file_text(cfg).find("\nmusic_synth = gm\n"), std::string::npos);

    // The player's choice is shown; one that is none of the choices shows
    // the one in effect.
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {{"music_synth = fm\n", "fm"},
                 {"music_synth = FM\n", "fm"},
                 {"music_synth = opl\n", "digmid"}};
    // Each pass overwrites the file and loads it afresh. The letters' case does not matter, and
    // the default worked out above outlasts the loads: "opl" falls back to digmid.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::ofstream(cfg) << c.line;
        testing::internal::CaptureStderr();
        settings_load(cfg.string());
        EXPECT_EQ(option_value(synth), c.shown);
        // Ends the capture, which gtest needs before the next pass can start another, and drops
        // whatever the load printed.
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(applied, 0);
}

TEST_F(OptionLines, APadBindingTakesAButtonThatNoOtherPadBindingHasAndNotTheOptionsOne)
{
    // These rows come from the registry itself, not kScratch, and the whole of kSettings is passed
    // in so that the other pad bindings can be checked for the same button.
    const SettingInfo& fire = setting_info(Setting::pad_fire);
    EXPECT_TRUE(option_takes_button(fire));
    EXPECT_FALSE(option_takes_button(setting_info(Setting::key_fire)));
    EXPECT_EQ(option_value(fire), "a");
    const struct {
        const char* button;
        bool kept;
    } cases[] = {
        {"y", false},      // opens the options
        {"dpup", false},   // moves
        {"start", false},  // pauses
        {"back", false},   // goes back
        {"x", true},      {"leftshoulder", true},
    };
    for (const auto& c : cases) {
        const OptionStatus said = option_bind_button(fire, c.button, kSettings.data(),
                                                     kSettings.size());
        EXPECT_EQ(said.problem, !c.kept) << c.button << ": " << said.text;
        // Covers both ways: a refused button must not become the value, and an accepted one must.
        // Leftshoulder, the last accepted, takes the place of x and is what the file holds at the
        // end.
        EXPECT_EQ(option_value(fire) == c.button, c.kept) << c.button;
    }
    EXPECT_NE(file_text(cfg).find("\npad_fire = leftshoulder\n"), std::string::npos);
}
