// The menu around a game. The script ends a game as a player would (Esc in
// play, a key on the game-over screen), so these hold for the real game; the
// last one needs a game that shows its game-over screen to mean anything.
#include <algorithm>
#include <string>
#include <vector>

#include "menu_script.h"
#include "shell/resources.h"

namespace {
using screen_test::MenuTest;

size_t index_of(const std::vector<std::string>& calls, const std::string& what, size_t from = 0)
{
    auto it = std::find(calls.begin() + std::min(from, calls.size()), calls.end(), what);
    return size_t(it - calls.begin());
}

TEST_F(MenuTest, EnterOnGameSoundsThenStartsTheGameWithTheEnterWaiting)
{
    std::vector<int> buffer_at_start;
    std::vector<const SAMPLE*> sounds_at_start;
    on_call = [&](const std::string& call) {
        if (call == "stop_midi" && sounds_at_start.empty()) {
            buffer_at_start = harness::keys_in_buffer();
            sounds_at_start = screen_test::played();
        }
    };
    at_frame[2] = [] {
        harness::hold(KEY_ENTER, false);
        harness::press(KEY_ENTER, '\r');
    };
    hold_in_frame(3, {KEY_ESC});
    ASSERT_TRUE(run_menu());

    EXPECT_EQ(sounds_at_start, std::vector<const SAMPLE*>{snd_vyber});
    ASSERT_FALSE(buffer_at_start.empty());
    EXPECT_EQ(buffer_at_start.front(), KEY_ENTER << 8 | '\r');
    // The song stops before the game; the game has nothing more of the menu.
    EXPECT_LT(index_of(calls, "stop_midi"), index_of(calls, "wait 40"));
    EXPECT_EQ(frames, 3);
}

TEST_F(MenuTest, AfterAGameTheSelectionIsStillGameAndSongOneStartsAgain)
{
    // Away and back, so that the game starts in frame 4.
    hold_in_frame(2, {KEY_DOWN});
    hold_in_frame(3, {KEY_UP});
    hold_in_frame(4, {KEY_ENTER});
    hold_in_frame(6, {KEY_ESC});
    screen_test::Bitmap first_after;
    bool after_game = false;
    on_call = [&](const std::string& call) {
        if (call == "wait 40") after_game = true;
        if (call == "play_midi" && after_game && !first_after)
            first_after = screen_test::copy_of(screen);
    };
    ASSERT_TRUE(run_menu());

    // The first frame after the game is frame 5: the counter went on.
    ASSERT_TRUE(first_after);
    auto expected = screen_test::expected_menu(0, 42, 14, 82, 70, 5);
    EXPECT_EQ(screen_test::differing_pixels(first_after.get(), expected.get(), "menu_after_game"),
              0);

    const size_t stop = index_of(calls, "stop_midi");
    const size_t wait = index_of(calls, "wait 40", stop);
    const size_t frame = index_of(calls, "frame", wait);
    ASSERT_LT(stop, calls.size());
    ASSERT_LT(wait, calls.size());
    ASSERT_LT(frame, calls.size());
    EXPECT_EQ(calls[frame + 1], "play_midi");
    EXPECT_EQ(calls[frame + 2], "fade_in");
    const auto& restart = *std::find_if(harness::midis.rbegin(), harness::midis.rend(),
                                        [](const auto& m) { return !m.stop; });
    EXPECT_EQ(restart.midi, songs[0]);
    EXPECT_EQ(restart.loop, 1);
    EXPECT_EQ(harness::fades.back().in, false);
    EXPECT_EQ(shown[4], 0);
    EXPECT_EQ(shown[5], 0);
}

TEST_F(MenuTest, AnEscStillHeldAfterTheGameOverScreenEndsTheMenuAtOnce)
{
    // The player ends the game-over screen with Esc and keeps it down.
    torch_key = [] { harness::hold(KEY_ESC); };
    hold_in_frame(2, {KEY_ENTER});
    at_frame[3] = [] { harness::stop(); };
    const bool returned = run_menu();
    if (game_overs == 0) GTEST_SKIP() << "play_game shows no game-over screen yet";

    EXPECT_TRUE(returned);
    EXPECT_EQ(frames, 2);  // no menu frame after the game
    const size_t wait = index_of(calls, "wait 40");
    ASSERT_LT(wait, calls.size());
    EXPECT_EQ(std::count(calls.begin() + wait, calls.end(), "play_midi"), 0);
    EXPECT_EQ(calls.back(), "fade_out");
}
}  // namespace
