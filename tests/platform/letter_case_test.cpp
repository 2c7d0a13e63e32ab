// Names read under a locale whose letter case is not ASCII's: in Turkish the
// capital of 'i' is U+0130 and the small 'I' U+0131, so a folding that
// follows the locale refuses a key named I, "Insert", or a setting or file
// name with an I in it. The names fold A-Z only.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/dos_names.h"
#include "platform/internal/input/key_names.h"
#include "platform/settings/settings.h"
#include "platform/allegro312.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kTurkish = "tr_TR.UTF-8";

// The Turkish locale: the system's, or compiled once from the system's
// sources into a folder of the tests' (LOCPATH) when only those are installed.
struct TurkishLocale : ::testing::Test {
    static inline fs::path locales;
    static inline bool available = false;
    fs::path dir, old;

    static void SetUpTestSuite()
    {
        available = std::setlocale(LC_ALL, kTurkish) != nullptr;
        if (available) return;
        char tmpl[] = "/tmp/zentrok-locales-XXXXXX";
        locales = mkdtemp(tmpl);
        const std::string make = "localedef -i tr_TR -f UTF-8 '" + (locales / kTurkish).string() +
                                 "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        setenv("LOCPATH", locales.c_str(), 1);
        available = std::setlocale(LC_ALL, kTurkish) != nullptr;
    }
    static void TearDownTestSuite()
    {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        if (!locales.empty()) fs::remove_all(locales);
    }
    void SetUp() override
    {
        char tmpl[] = "/tmp/zentrok-letter-case-XXXXXX";
        dir = mkdtemp(tmpl);
        old = fs::current_path();
        if (!available)
            GTEST_SKIP() << "the locale " << kTurkish
                         << " is not installed and cannot be made (localedef, locales)";
        ASSERT_TRUE(std::setlocale(LC_ALL, kTurkish));
        ASSERT_NE(std::tolower('I'), 'i') << "the locale folds case as ASCII does: no test";
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        fs::current_path(old);
        fs::remove_all(dir);
        settings_clear();
    }
};
}  // namespace

TEST_F(TurkishLocale, KeyNamesFoldAsciiOnly)
{
    struct Case {
        const char* name;
        int scancode;
    };
    const Case cases[] = {
        {"I", KEY_I},       {"i", KEY_I},     {"Insert", KEY_INSERT}, {"INSERT", KEY_INSERT},
        {"PgDn", KEY_PGDN}, {"TAB", KEY_TAB}, {"F10", KEY_F10},
    };
    for (const Case& c : cases) EXPECT_EQ(key_from_name(c.name), c.scancode) << c.name;
}

TEST_F(TurkishLocale, SettingNamesAndValuesFoldAsciiOnly)
{
    const fs::path cfg = dir / "zentrok.cfg";
    std::ofstream(cfg) << "KEY_FIRE = I\nMUSIC_SYNTH = DIGMID\nPAUSE_ON_FOCUS_LOSS = NO\n";
    testing::internal::CaptureStderr();
    settings_load(cfg.string());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "every line is taken";
    EXPECT_EQ(setting_value("key_fire"), "I");
    EXPECT_EQ(setting_value("music_synth"), "DIGMID");
    EXPECT_FALSE(setting_bool("PAUSE_ON_FOCUS_LOSS", true));
}

TEST_F(TurkishLocale, FileNamesFoldAsciiOnly)
{
    std::ofstream(dir / "IMAGES.DAT") << "x";
    fs::current_path(dir);
    EXPECT_EQ(dos_name("images.dat"), "IMAGES.DAT");
    EXPECT_EQ(dos_name("Images.Dat#Intro"), "IMAGES.DAT#Intro");
}
