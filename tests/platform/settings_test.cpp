// zentrok.cfg: what is read from files of every kind, what is reported, and
// what a change made in play writes back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/settings/settings.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {
struct SettingsFile : ::testing::Test {
    fs::path dir;
    fs::path cfg;
    void SetUp() override
    {
        char tmpl[] = "/tmp/zentrok-settings-XXXXXX";
        dir = mkdtemp(tmpl);
        cfg = dir / "zentrok" / "zentrok.cfg";
        settings_clear();
    }
    void TearDown() override
    {
        settings_clear();
        fs::remove_all(dir);
    }
    void write(const std::string& text)
    {
        fs::create_directories(cfg.parent_path());
        std::ofstream(cfg, std::ios::binary) << text;
    }
    std::string read() const
    {
        std::ifstream in(cfg, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Loads text as the settings file; returns what was reported.
    std::string load(const std::string& text)
    {
        write(text);
        testing::internal::CaptureStderr();
        settings_load(cfg.string());
        return testing::internal::GetCapturedStderr();
    }
};
}  // namespace

TEST_F(SettingsFile, EachKeyIsReadWithCommentsBlankLinesAndCaseIgnored)
{
    std::string reported = load(
        "# Zentrok settings\n"
        "\n"
        "fullscreen = yes\n"
        "  Scale=3   # three times\n"
        "ASPECT = On\n"
        "sound = no\n"
        "music = off\r\n"
        "pause_on_focus_loss = false\n"
        "key_left = a\n"
        "key_right = d\n"
        "key_fire = lctrl\n"
        "sound_volume = 200\n"
        "music_volume = 0\n"
        "\t# indented comment = not a setting\n");
    EXPECT_EQ(reported, "");
    EXPECT_TRUE(setting_bool("fullscreen", false));
    EXPECT_EQ(setting_int("scale", 1, 1, 8), 3);
    EXPECT_TRUE(setting_bool("aspect", false));
    EXPECT_FALSE(setting_bool("sound", true));
    EXPECT_FALSE(setting_bool("music", true));
    EXPECT_FALSE(setting_bool("pause_on_focus_loss", true));
    EXPECT_EQ(setting_value("key_left"), "a");
    EXPECT_EQ(setting_value("key_right"), "d");
    EXPECT_EQ(setting_value("KEY_FIRE"), "lctrl");
    EXPECT_EQ(setting_int("sound_volume", 255, 0, 255), 200);
    EXPECT_EQ(setting_int("music_volume", 175, 0, 255), 0);
    EXPECT_EQ(setting_value("indented"), std::nullopt);
}

TEST_F(SettingsFile, MissingFileGivesEveryDefaultAndNoMessage)
{
    testing::internal::CaptureStderr();
    settings_load((dir / "nowhere" / "zentrok.cfg").string());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(setting_value("fullscreen"), std::nullopt);
    EXPECT_EQ(setting_int("scale", 4, 1, 8), 4);
    EXPECT_TRUE(setting_bool("sound", true));
}

TEST_F(SettingsFile, BadLinesAndValuesAreReportedOnceWithTheLineAndTheDefault)
{
    struct Case {
        const char* file;
        const char* key;
        const char* expected_message;  // after the file name
        bool good_line_read = false;   // the key's value, when it is yes
    };
    const Case cases[] = {
        {"fullscreen = yes\njust words\n", "fullscreen",
         " line 2: \"just words\" is not \"key = value\"; the line is ignored\n", true},
        {"= 3\n", "scale", " line 1: \"= 3\" is not \"key = value\"; the line is ignored\n"},
        {"two words = 3\n", "scale",
         " line 1: \"two words = 3\" is not \"key = value\"; the line is ignored\n"},
        {"# c\nscale = big\n", "scale",
         " line 2: scale = \"big\" is not a whole number from 1 to 8; using 2\n"},
        {"scale = 9\n", "scale",
         " line 1: scale = \"9\" is not a whole number from 1 to 8; using 2\n"},
        {"scale = 3x\n", "scale",
         " line 1: scale = \"3x\" is not a whole number from 1 to 8; using 2\n"},
        {"scale =\n", "scale",
         " line 1: scale = \"\" is not a whole number from 1 to 8; using 2\n"},
        {"fullscreen = maybe\n", "fullscreen",
         " line 1: fullscreen = \"maybe\" is not yes or no; using no\n"},
    };
    for (const Case& c : cases) {
        std::string reported = load(c.file);
        testing::internal::CaptureStderr();
        for (int twice = 0; twice < 2; ++twice) {
            if (std::string(c.key) == "scale")
                EXPECT_EQ(setting_int(c.key, 2, 1, 8), 2) << c.file;
            else
                EXPECT_EQ(setting_bool(c.key, false), c.good_line_read) << c.file;
        }
        reported += testing::internal::GetCapturedStderr();
        EXPECT_EQ(reported, cfg.string() + c.expected_message) << c.file;
        EXPECT_EQ(settings_messages().size(), 1u) << c.file;
    }
}

TEST_F(SettingsFile, TheLastLineOfAKeyWinsAndAnOptionWinsOverTheFile)
{
    load("scale = 2\nscale = 5\nfullscreen = yes\n");
    EXPECT_EQ(setting_int("scale", 1, 1, 8), 5);
    settings_override("FULLSCREEN", "no");
    EXPECT_FALSE(setting_bool("fullscreen", true));
    settings_override("scale", "3");
    EXPECT_EQ(setting_int("scale", 1, 1, 8), 3);
}

TEST_F(SettingsFile, AStoredChangeKeepsEveryOtherLineAndComment)
{
    struct Case {
        const char* before;
        const char* after;  // the file after fullscreen was stored as yes
    };
    const Case cases[] = {
        // the value alone changes: the key's spelling, the spacing and the comment stay
        {"# mine\n\nFullScreen=no   # F11 toggles it\nscale = 3\n",
         "# mine\n\nFullScreen=yes   # F11 toggles it\nscale = 3\n"},
        {"fullscreen = no\r\nscale = 2\r\n", "fullscreen = yes\r\nscale = 2\r\n"},
        {"fullscreen =\nsound = no\n", "fullscreen = yes\nsound = no\n"},
        {"fullscreen = # unset\n", "fullscreen = yes # unset\n"},
        // the last of two lines is the one read, so it is the one changed
        {"fullscreen = no\nfullscreen = no\n", "fullscreen = no\nfullscreen = yes\n"},
        // a key not in the file goes at the end; a bad line stays as it was
        {"# only comments\nnot a line\nscale = 4",
         "# only comments\nnot a line\nscale = 4\nfullscreen = yes\n"},
        {"", "fullscreen = yes\n"},
    };
    for (const Case& c : cases) {
        load(c.before);
        settings_override("fullscreen", "no");
        EXPECT_TRUE(setting_store("fullscreen", "yes")) << c.before;
        EXPECT_EQ(read(), c.after) << c.before;
        EXPECT_TRUE(setting_bool("fullscreen", false)) << "the store replaces the override";
        settings_load(cfg.string());
        EXPECT_TRUE(setting_bool("fullscreen", false)) << "and reads back: " << c.before;
    }
}

TEST_F(SettingsFile, StoringMakesTheFolderAndKeepsTheFilesModeAndLink)
{
    settings_load(cfg.string());
    ASSERT_TRUE(setting_store("fullscreen", "yes"));
    EXPECT_EQ(read(), "fullscreen = yes\n");
    EXPECT_EQ(fs::status(cfg.parent_path()).permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(cfg).permissions(), fs::perms(0644));

    fs::permissions(cfg, fs::perms(0600));
    settings_load(cfg.string());
    ASSERT_TRUE(setting_store("fullscreen", "no"));
    EXPECT_EQ(fs::status(cfg).permissions(), fs::perms(0600));

    // Settings kept elsewhere and linked in: the link stays, its target changes.
    fs::path real = dir / "dotfiles.cfg";
    std::ofstream(real) << "# kept in a repository\nfullscreen = no\n";
    fs::remove(cfg);
    fs::create_symlink(real, cfg);
    settings_load(cfg.string());
    ASSERT_TRUE(setting_store("fullscreen", "yes"));
    EXPECT_TRUE(fs::is_symlink(cfg));
    EXPECT_EQ(read(), "# kept in a repository\nfullscreen = yes\n");
    EXPECT_EQ(fs::directory_iterator(cfg.parent_path())->path(), cfg) << "no file left behind";
}

TEST_F(SettingsFile, AFailedWriteIsReportedAndLeavesTheFile)
{
    load("fullscreen = no\n");
    // A folder standing where the file's folder should be.
    fs::path in_the_way = dir / "file-not-folder";
    std::ofstream(in_the_way) << "x";
    settings_load((in_the_way / "zentrok.cfg").string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(setting_store("fullscreen", "yes"));
    std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("settings not saved"), std::string::npos) << reported;
    EXPECT_TRUE(setting_bool("fullscreen", false)) << "the change still holds for this run";

    // Something that is not a file where the file should be: never written over.
    fs::create_directories(dir / "a-folder.cfg");
    testing::internal::CaptureStderr();
    settings_load((dir / "a-folder.cfg").string());
    EXPECT_FALSE(setting_store("fullscreen", "yes"));
    reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("a-folder.cfg: not a file; using the defaults\n"), std::string::npos)
        << reported;
    EXPECT_NE(reported.find("a-folder.cfg: not saved, since it could not be read\n"),
              std::string::npos)
        << reported;
    EXPECT_TRUE(fs::is_directory(dir / "a-folder.cfg"));

    // A value the file could not give back is refused.
    settings_load(cfg.string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(setting_store("key_fire", "#"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(read(), "fullscreen = no\n");
}

// The file is the player's: what they wrote into it while the game ran
// stays, and only the line of the setting that changed is the game's.
TEST_F(SettingsFile, AWriteBackKeepsWhatThePlayerChangedMeanwhile)
{
    struct Case {
        const char* what;
        const char* meanwhile;  // the file as the player left it; null: removed
        const char* after;      // the file after fullscreen was stored as yes
    };
    const Case cases[] = {
        {"a line added", "fullscreen = no\nscale = 2\n# added\naspect = yes\n",
         "fullscreen = yes\nscale = 2\n# added\naspect = yes\n"},
        {"another value changed", "fullscreen = no\nscale = 5\n", "fullscreen = yes\nscale = 5\n"},
        {"the key's line moved down", "scale = 2\n\nFullscreen = no # here now\n",
         "scale = 2\n\nFullscreen = yes # here now\n"},
        {"the key's line removed", "scale = 2\n", "scale = 2\nfullscreen = yes\n"},
        {"the file removed", nullptr, "fullscreen = yes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("fullscreen = no\nscale = 2\n");
        if (c.meanwhile)
            write(c.meanwhile);
        else
            fs::remove(cfg);
        EXPECT_TRUE(setting_store("fullscreen", "yes"));
        EXPECT_EQ(read(), c.after);
        EXPECT_EQ(setting_int("scale", 1, 1, 8), 2) << "the run keeps the values it read";
    }
}

// Write-backs through what the player may keep at the file's place.
TEST_F(SettingsFile, AWriteBackGoesThroughADanglingLinkAndIntoAReadOnlyFolder)
{
    // Settings kept in a dotfiles folder that has no file yet.
    fs::path real = dir / "dotfiles" / "zentrok.cfg";
    fs::create_directories(real.parent_path());
    fs::create_directories(cfg.parent_path());
    fs::create_symlink(real, cfg);
    settings_load(cfg.string());
    ASSERT_TRUE(setting_store("fullscreen", "yes"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(cfg))) << "the link stays a link";
    EXPECT_EQ(file_text(real), "fullscreen = yes\n");

    // A folder the player may not write, holding a file they may: written in
    // place. Root writes anything, so a child process plays as nobody.
    fs::remove(cfg);
    write("fullscreen = no\n");
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    if (root) {
        fs::permissions(dir, fs::perms(0755));
        chown(cfg.c_str(), kNobody, kNobody);
    }
    fs::permissions(cfg.parent_path(), fs::perms(0555));
    const pid_t child = fork();
    if (child == 0) {
        if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
        settings_load(cfg.string());
        _exit(setting_store("fullscreen", "yes") ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    fs::permissions(cfg.parent_path(), fs::perms(0700));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read(), "fullscreen = yes\n");
}

// What the file holds reaches the terminal only escaped, and a file that
// cannot be a settings file is not read at all.
TEST_F(SettingsFile, MessagesEscapeTheFilesBytesAndOnlyARegularFileOfSomeSizeIsRead)
{
    const std::string reported = load("\x1b[2J\x1b]0;title\x07\nscale = \x1b[31m\n");
    EXPECT_EQ(reported.find('\x1b'), std::string::npos) << reported;
    EXPECT_NE(reported.find("\"\\x1b[2J\\x1b]0;title\\x07\" is not \"key = value\""),
              std::string::npos)
        << reported;
    setting_int("scale", 1, 1, 8);
    EXPECT_EQ(settings_messages().back().find('\x1b'), std::string::npos);

    struct Case {
        const char* what;
        std::function<void()> make;
        const char* message;
    };
    const Case cases[] = {
        {"a FIFO", [&] { mkfifo(cfg.c_str(), 0600); },
         "zentrok.cfg: not a file; using the defaults"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", cfg); },
         "zentrok.cfg: not a file; using the defaults"},
        {"a file of 2 MiB", [&] { std::ofstream(cfg) << std::string(2 << 20, '#'); },
         "zentrok.cfg: cannot be read (larger than any settings file); using the defaults"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(cfg.parent_path());
        fs::create_directories(cfg.parent_path());
        c.make();
        alarm(10);  // a read of the FIFO would wait for ever
        testing::internal::CaptureStderr();
        settings_load(cfg.string());
        EXPECT_FALSE(setting_store("fullscreen", "yes"));
        const std::string said = testing::internal::GetCapturedStderr();
        alarm(0);
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_NE(said.find("not saved, since it could not be read"), std::string::npos) << said;
    }
}
