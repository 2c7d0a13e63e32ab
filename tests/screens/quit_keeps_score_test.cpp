// A request to quit (window closed, a signal) on the screens after a game:
// each ends at once, and a score that qualifies still enters the hall of
// fame with the name typed so far and is saved before the program goes on
// to its shutdown.
#include <cstring>
#include <string>

#include "game/end_of_game.h"
#include "game/game.h"
#include "hiscore/game_over.h"
#include "hiscore/hiscore.h"
#include "platform/files/user_files.h"
#include "platform/time/quit_request.h"
#include "screen_test.h"
#include "shell/resources.h"

namespace {
using screen_test::keypress;
using QuitKeepsTheScore = screen_test::ScreenTest;

// Where the end of a game saves: the test program's own data folder.
const char* saved_path() { return score_file_path(score_file_name).c_str(); }

void minus_ones()
{
    hiscore_reset(hall_of_fame);
    for (HISCORE& e : hall_of_fame) e.score = -1;
}
}  // namespace

TEST_F(QuitKeepsTheScore, TheNameEntryEndsWithTheNameTypedSoFar)
{
    struct Case {
        const char* what;
        const char* typed;  // before the quit comes
        const char* kept;
    };
    const Case cases[] = {
        {"two letters", "ZZ", "ZZ"},
        {"nothing typed", "", "Anonymous"},
    };
    for (const Case& c : cases) {
        harness::reset();
        std::vector<int> keys;
        for (const char* p = c.typed; *p; ++p) keys.push_back(keypress(KEY_A + (*p - 'A'), *p));
        keys.push_back(keypress(KEY_X, 'X'));  // never read: the quit comes first
        const size_t quit_at = keys.size() - 1;
        screen_test::type_keys(keys, [quit_at](size_t i) {
            if (i == quit_at) harness::stop();
        });
        minus_ones();
        score = 4;
        EXPECT_FALSE(harness::run(end_of_game)) << c.what;
        EXPECT_EQ(hall_of_fame[0].score, 4) << c.what;
        EXPECT_STREQ(hiscore_name(hall_of_fame[0]).data(), c.kept) << c.what;
    }
}

TEST_F(QuitKeepsTheScore, AfterAQuitTheScreensEndAtOnceAndTheScoreIsSaved)
{
    minus_ones();
    score = 7;
    request_quit();
    const long start = harness::now();
    // The game-over screen returns without a wait, a sound or a picture.
    EXPECT_FALSE(harness::run(game_over_screen));
    EXPECT_TRUE(harness::sounds.empty());
    request_quit();
    EXPECT_FALSE(harness::run(end_of_game));
    EXPECT_EQ(harness::now(), start) << "no tick waited for";

    EXPECT_EQ(hall_of_fame[0].score, 7);
    EXPECT_STREQ(hiscore_name(hall_of_fame[0]).data(), "Anonymous");
    EXPECT_EQ(hall_of_fame[1].score, -1);
    // On the disk already, before any shutdown.
    HISCORE saved[kHiscoreEntries];
    hiscore_reset(saved);
    hiscore_load(saved, saved_path());
    EXPECT_EQ(std::memcmp(saved, hall_of_fame, sizeof saved), 0);
}

TEST_F(QuitKeepsTheScore, EveryEntryIsSavedAtOnce)
{
    minus_ones();
    score = 3;
    screen_test::type_keys({keypress(KEY_O, 'O'), keypress(KEY_K, 'K'), keypress(KEY_ENTER, '\r')},
                           nullptr);
    // Stopped as the hall of fame begins its wait: the entry is on the disk.
    harness::on_wait = [](int ticks) {
        if (ticks == 150) harness::stop();
    };
    EXPECT_FALSE(harness::run(end_of_game));
    HISCORE saved[kHiscoreEntries];
    hiscore_reset(saved);
    hiscore_load(saved, saved_path());
    EXPECT_STREQ(hiscore_name(saved[0]).data(), "OK");
    EXPECT_EQ(saved[0].score, 3);
}
