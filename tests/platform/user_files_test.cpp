// Where the data and the player's files are: the XDG folders, the data
// folder search, and the hall of fame copied in from an earlier installation.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/dos_names.h"
#include "platform/files/user_files.h"

namespace fs = std::filesystem;

namespace {
// Gives an empty string for a missing file as well as for an empty one, so the tests check
// existence separately where the difference matters.
std::string contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own new folder but the process's current folder stays as it is, so the tests
// build full paths from dir.
struct Folders : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        char tmpl[] = "/tmp/zentrok-user-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override
    {
        // The data folder is state of the whole process and would otherwise still point into the
        // deleted folder when the next test runs.
        set_data_folder("");
        fs::remove_all(dir);
    }
    // Makes the missing parent folders and replaces a file that is already there. The unnamed
    // stream closes at the end of its statement, so the text is written out before the caller goes
    // on.
    void put(const fs::path& p, const std::string& text)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
};
}  // namespace

TEST(XdgFolder, TheVariableWhenAbsoluteElseTheDefaultUnderHome)
{
    struct Case {
        const char* value;
        const char* home;
        const char* expected;
    };
    // An absolute value needs no home. With neither a usable value nor a home the result is empty,
    // not a relative ".local/share".
    const Case cases[] = {
        {"/srv/me/data", "/home/me", "/srv/me/data"},
        {nullptr, "/home/me", "/home/me/.local/share"},
        {"", "/home/me", "/home/me/.local/share"},
        {"relative/data", "/home/me",
         "/home/me/.local/share"},  // invalid by the base directory rules
        {"/srv/me/data", "", "/srv/me/data"},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xdg_folder(c.value, c.home, ".local/share"), c.expected)
            << (c.value ? c.value : "(unset)") << ", " << c.home;
}

TEST(XdgFolder, ThisProcessFollowsItsEnvironment)
{
    // Copied into strings at once, because the pointers getenv returns may not survive the setenv
    // and unsetenv calls below.
    std::string old_data = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string old_config = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    std::string old_home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "/home/player", 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(user_data_folder(), "/home/player/.local/share/zentrok");
    EXPECT_EQ(settings_file_path(), "/home/player/.config/zentrok/zentrok.cfg");
    setenv("XDG_DATA_HOME", "/x/data", 1);
    setenv("XDG_CONFIG_HOME", "/x/config", 1);
    EXPECT_EQ(user_data_folder(), "/x/data/zentrok");
    EXPECT_EQ(settings_file_path(), "/x/config/zentrok/zentrok.cfg");
    // Unset variables were saved as "", so an empty value is put back by unsetting. The EXPECT
    // checks above do not leave the test when they fail, so the restoring still runs.
    auto restore = [](const char* name, const std::string& v) {
        v.empty() ? unsetenv(name) : setenv(name, v.c_str(), 1);
    };
    restore("XDG_DATA_HOME", old_data);
    restore("XDG_CONFIG_HOME", old_config);
    restore("HOME", old_home);
}

TEST_F(Folders, TheUserFolderIsMadeAndAnEarlierScoreFileCopiedInOnce)
{
    // Several levels deep, and none of them exists when a case starts, so user_file has to make
    // the whole chain of folders.
    const std::string user = (dir / "home" / ".local" / "share" / "zentrok").string();
    const fs::path data = dir / "data", current = dir / "here";
    struct Case {
        const char* what;
        const char* in_data;     // SCORE.DAT beside the data, or nullptr
        const char* in_current;  // in the current folder, or nullptr
        const char* expected;    // the user's file afterwards, or nullptr: none
    };
    const Case cases[] = {
        {"nothing earlier", nullptr, nullptr, nullptr},
        {"the data folder's", "old data", nullptr, "old data"},
        {"the current folder's", nullptr, "old here", "old here"},
        {"the data folder's first", "old data", "old here", "old data"},
    };
    for (const Case& c : cases) {
        // Wipes what the case before left, above all the user's own file, which would stop the
        // next copy.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::create_directories(current);
        fs::create_directories(data);
        if (c.in_data) put(data / "score.dat", c.in_data);  // found without regard to case
        if (c.in_current) put(current / "SCORE.DAT", c.in_current);
        // The order of the list decides: when both folders hold a score file, the data folder's
        // text is expected. The path comes back even when there was nothing to copy.
        std::string path = user_file(user, "SCORE.DAT", {data.string(), current.string()});
        EXPECT_EQ(path, user + "/SCORE.DAT") << c.what;
        EXPECT_TRUE(fs::is_directory(user)) << c.what;
        EXPECT_EQ(fs::status(user).permissions(), fs::perms(0700)) << c.what;
        EXPECT_EQ(fs::exists(path), c.expected != nullptr) << c.what;
        if (c.expected) {
            EXPECT_EQ(contents(path), c.expected) << c.what;
        }
        // Counts everything in the user's folder: one entry after a copy, none otherwise, so a
        // leftover under any other name fails the case.
        std::vector<std::string> left;
        for (auto& e : fs::directory_iterator(user)) left.push_back(e.path().filename());
        EXPECT_EQ(left.size(), c.expected ? 1u : 0u) << c.what << ": no temporary file is left";

        // Once only: the player's own file is never replaced, and the
        // earlier files stay as they were.
        if (c.expected) put(path, "played since");
        // The user's file now reads "played since", which no earlier file contains, so a second
        // copy would show in its text.
        user_file(user, "SCORE.DAT", {data.string(), current.string()});
        if (c.expected) {
            EXPECT_EQ(contents(path), "played since") << c.what;
        }
        if (c.in_data) {
            EXPECT_EQ(contents(data / "score.dat"), c.in_data) << c.what;
        }
        if (c.in_current) {
            EXPECT_EQ(contents(current / "SCORE.DAT"), c.in_current) << c.what;
        }
    }
}

TEST_F(Folders, OnlyARegularFileIsCopiedAndAFolderThatCannotBeMadeIsReported)
{
    // The name exists in the searched folder but is a directory, so a check for mere existence
    // would not be enough.
    fs::create_directories(dir / "data" / "SCORE.DAT");  // a folder of that name
    std::string path = user_file((dir / "user").string(), "SCORE.DAT", {(dir / "data").string()});
    EXPECT_FALSE(fs::exists(path));

    // A folder cannot be made below a plain file, whatever rights the user running the test has,
    // so the failure is certain.
    put(dir / "plain-file", "x");
    testing::internal::CaptureStderr();
    path = user_file((dir / "plain-file" / "zentrok").string(), "SCORE.DAT", {});
    std::string reported = testing::internal::GetCapturedStderr();
    // Even after the failure the caller gets the path it would have had; the trouble is told only
    // on stderr.
    EXPECT_EQ(path, (dir / "plain-file" / "zentrok" / "SCORE.DAT").string());
    EXPECT_NE(reported.find("cannot make " + (dir / "plain-file" / "zentrok").string()),
              std::string::npos)
        << reported;
}

TEST_F(Folders, TheDataFolderIsTheNamedOneElseTheFirstThatHoldsTheData)
{
    const fs::path exe_dir = dir / "opt" / "bin", installed = dir / "usr" / "share" / "zentrok",
                   tree = dir / "tree" / "data", current = dir / "here";
    // Derived from the executable's folder: for opt/bin the candidate is share/zentrok next to
    // bin, that is opt/share/zentrok.
    const fs::path beside = dir / "opt" / "share" / "zentrok";
    auto candidates = data_folder_candidates(exe_dir.string(), installed.string(), tree.string(),
                                             current.string());
    ASSERT_EQ(candidates, (std::vector<std::string>{beside.string(), installed.string(),
                                                    tree.string(), current.string()}));
    EXPECT_EQ(data_folder_candidates("", "", tree.string(), current.string()),
              (std::vector<std::string>{tree.string(), current.string()}))
        << "a folder not known is left out";

    struct Case {
        const char* what;
        std::vector<fs::path> holding;  // folders that hold the data
        std::string named;
        fs::path expected;
    };
    // The expected folder is the first candidate that holds the file. The current folder, last in
    // the list, is also the answer when none does, and a named folder wins without being searched.
    const Case cases[] = {
        {"nothing anywhere", {}, "", current},
        {"only the current folder", {current}, "", current},
        {"the build tree before the current folder", {tree, current}, "", tree},
        {"the installed prefix before the build tree", {installed, tree}, "", installed},
        {"beside the executable first", {beside, installed, tree, current}, "", beside},
        {"the named folder even without the data",
         {beside},
         (dir / "named").string(),
         dir / "named"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        // Spelled differently from the name searched for below, so each case that finds the file
        // also shows that case is ignored.
        for (const fs::path& p : c.holding) put(p / "Zentrok.Dat", "x");
        EXPECT_EQ(choose_data_folder(c.named, candidates, "ZENTROK.DAT"), c.expected.string())
            << c.what;
    }
}

TEST_F(Folders, RelativeDataNamesAreTakenInTheDataFolder)
{
    put(dir / "data" / "ZENTROK.DAT", "x");
    put(dir / "elsewhere" / "SCORE.DAT", "x");
    set_data_folder((dir / "data").string());
    // The file part takes the spelling found on disk, while the part from '#' on is kept as given.
    EXPECT_EQ(dos_name("Zentrok.dat#Base1"), (dir / "data" / "ZENTROK.DAT").string() + "#Base1");
    // An absolute name is not moved into the data folder, but its last part is still matched
    // without regard to case: score.dat gives SCORE.DAT.
    std::string absolute = (dir / "elsewhere" / "score.dat").string();
    EXPECT_EQ(dos_name(absolute.c_str()), (dir / "elsewhere" / "SCORE.DAT").string());
    set_data_folder("");
    EXPECT_EQ(dos_name("Zentrok.dat"), "Zentrok.dat") << "no data folder: the current folder";
}
