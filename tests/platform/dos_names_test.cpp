/*
 * Checks that dos_name turns a path typed in any case into the spelling found on disk, using a
 * small tree that the fixture builds for each test and removes after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/dos_names.h"

namespace fs = std::filesystem;

namespace {
struct TempDir : ::testing::Test {
    fs::path dir, old;
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/zentrok-names-XXXXXX";
        dir = mkdtemp(tmpl);
        old = fs::current_path();
        fs::create_directories(dir / "Sub" / "Deeper");
        std::ofstream(dir / "ZENTROK.DAT") << "x";
        std::ofstream(dir / "Sub" / "Deeper" / "score.dat") << "x";
        // The relative names in the cases are looked up from the working directory.
        fs::current_path(dir);
    }
    void TearDown() override
    {
        // Step out first, so the process does not stay in a deleted directory.
        fs::current_path(old);
        fs::remove_all(dir);
    }
};
}  // namespace

TEST_F(TempDir, FileNamesMatchWithoutRegardToCase)
{
    struct Case {
        const char* given;
        const char* expected;
    };
    // In "sub/new/x.dat" only the first part exists: it becomes "Sub", and the rest stays as
    // given.
    const Case cases[] = {
        {"ZENTROK.DAT", "ZENTROK.DAT"},
        {"Zentrok.dat", "ZENTROK.DAT"},
        {"zentrok.dat#Base1", "ZENTROK.DAT#Base1"},  // the object part is kept
        {"sub/DEEPER/SCORE.DAT", "Sub/Deeper/score.dat"},
        {"./Sub/deeper/Score.Dat", "./Sub/Deeper/score.dat"},
        {"NEW.DAT", "NEW.DAT"},  // nothing matches: as given
        {"sub/new/x.dat", "Sub/new/x.dat"},
    };
    for (const Case& c : cases) EXPECT_EQ(dos_name(c.given), c.expected) << c.given;
}

TEST_F(TempDir, AbsolutePathsResolveToo)
{
    std::string given = dir.string() + "/SUB/deeper/Score.DAT";
    EXPECT_EQ(dos_name(given.c_str()), dir.string() + "/Sub/Deeper/score.dat");
}
