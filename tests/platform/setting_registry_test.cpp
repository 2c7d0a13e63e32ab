// The registry of settings: what it reports of a file's keys and values,
// and what its table holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstring>
#include <set>

#include "platform/internal/input/key_names.h"
#include "platform/settings/registry.h"
#include "platform/settings/settings.h"

namespace fs = std::filesystem;

// Writes small settings files, loads them and compares the exact text sent to stderr, then checks
// the registry's own table row by row. An unknown key is reported by settings_load() itself, while
// a value out of range is reported when the setting is read, so the two tests start capturing at
// different points. Loaded settings are shared by the whole process, so both tests clear them at
// the end.
TEST(SettingRegistry, AKeyThatIsNoSettingIsReportedWithItsLineAndTheNearestName)
{
    struct Case {
        const char* line;
        const char* message;  // after "<file> line 2: "
    };
    // A near miss gets a suggestion, even when only an underscore is missing, but "sc" is too far
    // from "scale" to get one. The key is quoted in lower case, however the file spells it.
    const Case cases[] = {
        {"scael = 3", "unknown setting 'scael' (did you mean 'scale'?); the line is ignored"},
        {"FulScreen = yes",
         "unknown setting 'fulscreen' (did you mean 'fullscreen'?); the line is ignored"},
        {"music_volum = 3",
         "unknown setting 'music_volum' (did you mean 'music_volume'?); the line is ignored"},
        {"keyfire = a",
         "unknown setting 'keyfire' (did you mean 'key_fire'?); the line is ignored"},
        {"colour = red", "unknown setting 'colour'; the line is ignored"},
        {"sc = 3", "unknown setting 'sc'; the line is ignored"},
    };
    // The process id keeps test runs going on at the same time from sharing a file.
    const fs::path cfg = fs::temp_directory_path() /
                         ("zentrok-registry-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        std::ofstream(cfg) << "# mine\n" << c.line << "\n";
        testing::internal::CaptureStderr();
        settings_load(cfg.string());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  cfg.string() + " line 2: " + c.message + "\n");
        // The fallback 2 differs from the 3 in the file, so a misspelt scale taken as the real one
        // would show.
        EXPECT_EQ(setting_number(Setting::scale, 2), 2) << "the line is not read: " << c.line;
    }
    settings_clear();
    fs::remove(cfg);
}

TEST(SettingRegistry, AValueOutOfItsRangeIsReportedAndTheDefaultUsed)
{
    struct Case {
        const char* line;
        int (*read)();
        int expected;
        const char* message;  // after "<file> line 1: "
    };
    // The numbers lie one step outside their ranges. Scale is read with a fallback given by the
    // caller, 3, which the message must name too; the volumes use the registry's defaults.
    const Case cases[] = {
        {"scale = 22", [] { return setting_number(Setting::scale, 3); }, 3,
         "scale = \"22\" is not a whole number from 1 to 21; using 3"},
        {"sound_volume = 256", [] { return setting_number(Setting::sound_volume); }, 255,
         "sound_volume = \"256\" is not a whole number from 0 to 255; using 255"},
        {"music_volume = -1", [] { return setting_number(Setting::music_volume); }, 175,
         "music_volume = \"-1\" is not a whole number from 0 to 255; using 175"},
        {"aspect = 4:3", [] { return int(setting_yes(Setting::aspect)); }, 0,
         "aspect = \"4:3\" is not yes or no; using no"},
    };
    const fs::path cfg = fs::temp_directory_path() / ("zentrok-range-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        std::ofstream(cfg) << c.line << "\n";
        settings_load(cfg.string());
        // Capture starts after the load, so the message must come from the read below.
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.read(), c.expected) << c.line;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  cfg.string() + " line 1: " + c.message + "\n");
    }
    settings_clear();
    fs::remove(cfg);
}

TEST(SettingRegistry, AChoiceIsOneOfItsListedValues)
{
    // The result is the position in the list, counted from 0. Case is ignored, but the whole word
    // has to match: "fil" does not find "fill".
    EXPECT_EQ(choice_index("integer|fill", "integer"), 0);
    EXPECT_EQ(choice_index("integer|fill", "FILL"), 1);
    EXPECT_EQ(choice_index("gm|fm|digmid", "digmid"), 2);
    EXPECT_EQ(choice_index("integer|fill", "fil"), -1);
    EXPECT_EQ(choice_index("integer|fill", ""), -1);
}

TEST(SettingRegistry, EveryRowHasAUniqueNameAndADefaultItTakes)
{
    std::set<std::string> names;
    for (const SettingInfo& s : kSettings) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(names.insert(s.name).second) << "twice";
        // Addresses are compared, so the loop must go by reference; a copy of the row would never
        // match.
        EXPECT_EQ(find_setting(s.name), &s);
        EXPECT_NE(std::string(s.help), "");
        switch (s.kind) {
        case SettingKind::yes_no: EXPECT_TRUE(s.default_value == 0 || s.default_value == 1); break;
        case SettingKind::number:
            EXPECT_LE(s.lo, s.default_value);
            EXPECT_LE(s.default_value, s.hi);
            break;
        case SettingKind::key:
            // The default key needs a name that leads back to the same key, or a player could not
            // write it in the file.
            EXPECT_EQ(key_from_name(key_name(s.default_value)), s.default_value);
            break;
        case SettingKind::choice:
            // A default worked out when read is said in words; the row's
            // own default is still one of the choices.
            if (s.default_text) {
                EXPECT_GE(s.default_value, 0);
                // The count of bars is the last valid index: "integer|fill" has one bar, so 0 and
                // 1 are allowed.
                EXPECT_LE(s.default_value,
                          std::count(s.choices, s.choices + std::strlen(s.choices), '|'));
            } else {
                EXPECT_GE(choice_index(s.choices, setting_default_text(s)), 0);
            }
            break;
        }
    }
}
