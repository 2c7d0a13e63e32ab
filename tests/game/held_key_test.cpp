// Space held while the last life goes, as a player holds it: the keyboard's
// auto-repeat must neither end the game-over screen nor type blanks into
// the name.
#include <cstring>
#include <string>

#include "game_fixture.h"
#include "platform/screen_tag.h"

using namespace game_test;

namespace {
constexpr long kRepeatTicks = 12;  // about 30 repeats a second
constexpr long kLeftAlone = 3000;  // 8 s of the game-over screen with Space held
constexpr int kLastFrame = 10;

void tap(int scancode, int ascii)
{
    harness::key_down(scancode, ascii);
    harness::key_up(scancode);
}
}  // namespace

TEST_F(GameTest, SpaceHeldAcrossTheEndOfAGameLeavesTheGameOverScreenUpAndTheNameAsTyped)
{
    for (HISCORE& h : hall_of_fame) h.score = -1;  // whatever the game scores enters the table
    int frames = 0;
    harness::on_wait = [&](int ticks) {
        if (ticks != 10 || current_screen() != Screen::game) return;
        if (frames == 2) harness::key_down(KEY_SPACE, ' ');
        if (++frames == kLastFrame) lives = 0;
    };
    long over_from = -1, over_to = -1, fame_from = -1;
    const char typed[] = {'A', 'B'};
    size_t next_key = 0;
    bool left_fame = false;
    harness::on_tick = [&](long now) {
        if (frames > 2 && now % kRepeatTicks == 0) harness::key_down(KEY_SPACE, ' ');
        const Screen s = current_screen();
        if (s == Screen::game_over) {
            if (over_from < 0) over_from = now;
            if (now == over_from + kLeftAlone) tap(KEY_ENTER, 13);  // a fresh key
        }
        if (s == Screen::name_entry) {
            if (over_to < 0) over_to = now;
            if (harness::keys_waiting() == 0 && next_key <= sizeof typed) {
                if (next_key < sizeof typed)
                    tap(KEY_A + (typed[next_key] - 'A'), typed[next_key]);
                else
                    tap(KEY_ENTER, 13);
                ++next_key;
            }
        }
        if (s == Screen::hall_of_fame) {
            if (fame_from < 0) fame_from = now;
            if (!left_fame && now > fame_from + 200) {
                tap(KEY_ENTER, 13);
                left_fame = true;
            }
        }
    };
    ASSERT_TRUE(harness::run(play_game));
    harness::key_up(KEY_SPACE);

    ASSERT_GE(over_from, 0);
    ASSERT_GE(over_to, 0);
    EXPECT_GE(over_to - over_from, kLeftAlone) << "the game-over screen waited for the fresh key";
    EXPECT_LE(over_to - over_from, kLeftAlone + 100);
    EXPECT_EQ(std::string(hall_of_fame[0].name), "AB");
    EXPECT_TRUE(left_fame);
}
