// The replays folder's upkeep: the 20 newest files stay, older ones go unless
// their game stands in the hall of fame; names carry date, score and name.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "hiscore/hiscore.h"
#include "shell/replays.h"

namespace fs = std::filesystem;

namespace {

REPLAY game(uint64_t when, int32_t score, const char* name)
{
    REPLAY r;
    r.start_time = when;
    r.random_state.assign(128, 0);
    r.random_state[0] = 3;  // type 3, rear index 0
    r.score = score;
    r.ratio = 50;
    r.name = name;
    r.inputs.assign(10, 0);
    return r;
}

TEST(ReplayFolder, KeepsTheNewestAndThoseInTheHallOfFame)
{
    fs::path folder = fs::temp_directory_path() / ("zentrok-replays-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    hiscore_reset(hall_of_fame);
    hiscore_insert(hall_of_fame, "OLDHERO", 90, 50);

    std::set<std::string> expected_kept;
    for (int i = 0; i < 25; ++i) {
        // Day i of a month, so the names sort by date.
        REPLAY r = game(1'700'000'000ull + uint64_t(i) * 86400, i == 2 ? 90 : i,
                        i == 2 ? "OLDHERO" : "x");
        std::string name = replay_file_name(r);
        ASSERT_EQ(replay_write_file((folder / name).string(), r), 0);
        if (i >= 5 || i == 2) expected_kept.insert(name);
    }
    std::vector<std::string> deleted = replay_prune(folder.string());
    EXPECT_EQ(deleted.size(), 4u);
    std::set<std::string> kept;
    for (const auto& e : fs::directory_iterator(folder)) kept.insert(e.path().filename().string());
    EXPECT_EQ(kept, expected_kept);

    // Once the entry has left the table, its replay goes with the next upkeep.
    hiscore_reset(hall_of_fame);
    EXPECT_EQ(replay_prune(folder.string()).size(), 1u);
    fs::remove_all(folder);
}

TEST(ReplayFolder, NamesAFileByDateScoreAndName)
{
    REPLAY r = game(0, 17, "Jo Z/..");
    std::string name = replay_file_name(r);
    EXPECT_NE(name.find("_score-17_Jo_Z___.zkr"), std::string::npos) << name;
    r.name.clear();
    r.flags = kReplayUsedF1;
    EXPECT_NE(replay_file_name(r).find("_score-17_unnamed_F1.zkr"), std::string::npos);
}

TEST(ReplayFolder, FollowsXdgDataHome)
{
    setenv("XDG_DATA_HOME", "/some/where", 1);
    EXPECT_EQ(replays_folder(), "/some/where/zentrok/replays");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(replays_folder(), "/home/player/.local/share/zentrok/replays");
}

}  // namespace
