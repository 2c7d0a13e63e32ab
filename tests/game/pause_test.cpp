// The pause of a game: a game paused and resumed goes on frame for frame as
// one never paused; the picture, the song and the clock while it is paused;
// what resumes it; the focus loss and its setting.
#include <algorithm>
#include <cstring>
#include <tuple>
#include <functional>
#include <vector>

#include "game_fixture.h"
#include "platform/internal/input/keyboard_rules.h"
#include "platform/internal/input/pad_input.h"
#include "platform/screen_tag.h"
#include "platform/settings/settings.h"
#include "platform/time/game_pause.h"
#include "scripted_player.h"
#include "shell/tick_timer.h"

using namespace game_test;

namespace {
constexpr int kFrames = 400;
constexpr int kPauseFrame = 150;
constexpr long kPauseTicks = 5000;

struct PauseTest : GameTest {
    void TearDown() override
    {
        settings_clear();
        keyboard_rules_start();
        GameTest::TearDown();
    }
};

// A scripted game of kFrames frames. Once frame pause_at is shown, ask()
// asks for the pause; on_paused(now) runs on every tick of the run.
harness::GameRecord play(int pause_at, const std::function<void()>& ask,
                         const std::function<void(long)>& each_tick = nullptr)
{
    harness::reset();
    harness::start_graphics();
    hiscore_reset(hall_of_fame);
    harness::place_random(777);
    harness::on_tick = each_tick;
    return harness::record_game(
        [&](int f) {
            harness::scripted_player(f);
            if (f == pause_at && ask) ask();
        },
        kFrames);
}

std::vector<uint64_t> hashes(const harness::GameRecord& r)
{
    std::vector<uint64_t> h;
    for (const auto& f : r.frames) h.push_back(f.hash);
    return h;
}

void tap(int scancode, int ascii)
{
    harness::key_down(scancode, ascii);
    harness::key_up(scancode);
}

void pad_tap(PadButton b)
{
    pad_button(0, b, true);
    pad_button(0, b, false);
}

// Ways to pause a game and to go on from the pause.
struct PauseKeys {
    const char* what;
    std::function<void()> pause, resume;
};
const PauseKeys kPauseWays[] = {
    {"P, then Pause", [] { tap(KEY_P, 'p'); }, [] { tap(KEY_PAUSE, 0); }},
    {"the pad's Start, twice", [] { pad_tap(PadButton::start); },
     [] { pad_tap(PadButton::start); }},
};
}  // namespace

TEST_F(PauseTest, APausedAndResumedGameGoesOnFrameForFrameAsOneNeverPaused)
{
    const harness::GameRecord plain = play(-1, nullptr);
    for (const PauseKeys& way : kPauseWays) {
        SCOPED_TRACE(way.what);
        long paused_at = -1;
        long resumed_at = -1;
        std::vector<bool> held_while_paused;
        int ticks_at_pause = -1;
        bool ticks_moved = false;
        const harness::GameRecord paused = play(kPauseFrame, way.pause, [&](long now) {
            if (!game_paused()) return;
            if (paused_at < 0) {
                paused_at = now;
                ticks_at_pause = tick_count;
            }
            held_while_paused.push_back(harness::ticks_held() && harness::song_paused());
            if (tick_count != ticks_at_pause) ticks_moved = true;
            if (now == paused_at + kPauseTicks) {
                way.resume();
                resumed_at = now;
            }
        });

        ASSERT_EQ(plain.frames.size(), size_t(kFrames));
        ASSERT_EQ(paused.frames.size(), size_t(kFrames));
        EXPECT_EQ(hashes(paused), hashes(plain));
        for (int f = 0; f < kFrames; ++f) {
            ASSERT_EQ(paused.frames[f].draws, plain.frames[f].draws) << f;
            const harness::GameState& a = paused.frames[f].state;
            const harness::GameState& b = plain.frames[f].state;
            ASSERT_EQ(std::make_tuple(a.score, a.lives, a.kills, a.base_x, a.rocket_y, a.alien_x,
                                      a.alien_y),
                      std::make_tuple(b.score, b.lives, b.kills, b.base_x, b.rocket_y, b.alien_x,
                                      b.alien_y))
                << f;
        }
        // The pause lasted while it was asked to, with the clock and the song
        // held all along, and the frames after it came that much later.
        ASSERT_GE(paused_at, 0);
        EXPECT_EQ(resumed_at, paused_at + kPauseTicks);
        EXPECT_FALSE(ticks_moved);
        EXPECT_EQ(std::count(held_while_paused.begin(), held_while_paused.end(), false), 0);
        EXPECT_FALSE(harness::ticks_held());
        EXPECT_FALSE(harness::song_paused());
        EXPECT_EQ(paused.frames[kPauseFrame].time, plain.frames[kPauseFrame].time);
        EXPECT_GE(paused.frames[kPauseFrame + 1].time - plain.frames[kPauseFrame + 1].time,
                  kPauseTicks);
    }
}

TEST_F(PauseTest, ThePictureStaysDimmedWithPausedInTheMiddle)
{
    std::vector<uint8_t> frame, during;
    auto copy = [](std::vector<uint8_t>& to) {
        to.resize(320 * 200);
        for (int y = 0; y < 200; ++y) std::memcpy(&to[y * 320], screen->line[y], 320);
    };
    int polls = 0;
    play(
        20,
        [&] {
            copy(frame);
            tap(KEY_P, 'p');
        },
        [&](long) {
            if (game_paused() && ++polls == 10) {
                copy(during);
                tap(KEY_P, 'p');
            }
        });
    ASSERT_FALSE(during.empty());
    BITMAP* expected = create_bitmap_ex(8, 320, 200);
    for (int y = 0; y < 200; ++y) std::memcpy(expected->line[y], &frame[y * 320], 320);
    PALETTE pal;
    get_palette(pal);
    draw_paused_picture(expected, pal, font_small);
    int differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) differing += expected->line[y][x] != during[y * 320 + x];
    EXPECT_EQ(differing, 0);
    // Dimmed: the base's colour is gone; the word: white pixels in the middle.
    EXPECT_EQ(std::count(during.begin(), during.end(), kBaseColour), 0);
    const int white = bestfit_color(pal, 63, 63, 63);
    int white_middle = 0;
    for (int y = 90; y < 110; ++y)
        for (int x = 130; x < 190; ++x) white_middle += during[y * 320 + x] == white;
    EXPECT_GT(white_middle, 20);
    destroy_bitmap(expected);
}

TEST_F(PauseTest, EscResumesAndDoesNotEndTheGame)
{
    bool esc_held = false;
    long resumed = -1;
    const harness::GameRecord r = play(
        30, [] { tap(KEY_P, 'p'); },
        [&](long now) {
            if (game_paused() && !esc_held) {
                harness::key_down(KEY_ESC, 27);
                esc_held = true;
            }
            if (esc_held && resumed < 0 && !game_paused()) resumed = now;
            // Held on: the keyboard's auto-repeat must not end the game either.
            if (resumed >= 0 && now < resumed + 600 && now % 12 == 0)
                harness::key_down(KEY_ESC, 27);
        });
    ASSERT_GE(resumed, 0);
    EXPECT_EQ(r.frames.size(), size_t(kFrames)) << "the game went on to the frame limit";
    EXPECT_FALSE(r.returned);
    EXPECT_EQ(key[KEY_ESC], 0);
}

TEST_F(PauseTest, LosingTheFocusPausesAGameUnlessTheSettingSaysNo)
{
    long paused_ticks = 0;
    auto count = [&](long) {
        if (game_paused() && ++paused_ticks == 100) tap(KEY_P, 'p');
    };
    play(50, pause_focus_lost, count);
    EXPECT_GE(paused_ticks, 100);

    settings_override("pause_on_focus_loss", "no");
    keyboard_rules_start();
    paused_ticks = 0;
    const harness::GameRecord r = play(50, pause_focus_lost, count);
    EXPECT_EQ(paused_ticks, 0);
    EXPECT_EQ(r.frames.size(), size_t(kFrames));
}

TEST_F(PauseTest, OnlyAFocusStillLostWhenTheGameLooksPauses)
{
    // What the window hears between two of the game's looks at its
    // requests, and whether that pauses.
    struct Case {
        const char* what;
        std::function<void()> heard;
        bool pauses;
    };
    const Case cases[] = {
        {"lost", [] { pause_focus_lost(); }, true},
        {"lost and back (a window manager's focus dance)",
         [] {
             pause_focus_lost();
             pause_focus_gained();
         },
         false},
        {"lost, back and lost again",
         [] {
             pause_focus_lost();
             pause_focus_gained();
             pause_focus_lost();
         },
         true},
        {"back only", [] { pause_focus_gained(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long paused_ticks = 0;
        const harness::GameRecord r = play(50, c.heard, [&](long) {
            if (game_paused() && ++paused_ticks == 100) tap(KEY_P, 'p');
        });
        EXPECT_EQ(paused_ticks >= 100, c.pauses);
        EXPECT_EQ(paused_ticks == 0, !c.pauses);
        EXPECT_EQ(r.frames.size(), size_t(kFrames));
    }
}

TEST_F(PauseTest, PAndFocusLossOutsideAGameDoNothing)
{
    // In the title menu's place: no screen that is a game.
    harness::reset();
    harness::start_graphics();
    tap(KEY_P, 'p');
    pause_focus_lost();
    harness::run([] { wait_ticks(20); });
    EXPECT_FALSE(game_paused());
    EXPECT_FALSE(harness::ticks_held());
    EXPECT_EQ(harness::now(), 20);
    // Nor do they wait for the next game.
    play(5, nullptr, [](long) { EXPECT_FALSE(game_paused()); });
}

TEST_F(PauseTest, QuittingWhilePausedPutsTheClockTheSongAndThePictureBack)
{
    std::vector<uint8_t> frame;
    const harness::GameRecord r = play(
        10,
        [&] {
            frame.resize(320 * 200);
            for (int y = 0; y < 200; ++y) std::memcpy(&frame[y * 320], screen->line[y], 320);
            tap(KEY_P, 'p');
        },
        [](long) {
            if (game_paused()) harness::stop();  // the window closed
        });
    EXPECT_FALSE(r.returned);
    EXPECT_FALSE(game_paused());
    EXPECT_FALSE(harness::ticks_held());
    EXPECT_FALSE(harness::song_paused());
    for (int y = 0; y < 200; ++y)
        ASSERT_EQ(std::memcmp(&frame[y * 320], screen->line[y], 320), 0) << "row " << y;
}

TEST_F(PauseTest, TheOptionsOpenedFromAPauseGiveItBackAndTheGameGoesOnAsOneNeverPaused)
{
    const harness::GameRecord plain = play(-1, nullptr);
    // O, F10, and the pad's north button open them.
    const std::function<void()> ways[] = {
        [] { tap(KEY_O, 'o'); },
        [] { tap(KEY_F10, 0); },
        [] {
            pad_button(0, PadButton::north, true);
            pad_button(0, PadButton::north, false);
        },
    };
    for (const auto& open : ways) {
        SCOPED_TRACE(&open - ways);

        auto copy = [](std::vector<uint8_t>& to) {
            to.resize(320 * 200);
            for (int y = 0; y < 200; ++y) std::memcpy(&to[y * 320], screen->line[y], 320);
        };
        std::vector<uint8_t> paused_picture, after_options;
        int step = 0;
        long back_at = 0;
        bool paused_after_options = false;
        const harness::GameRecord r = play(
            kPauseFrame, [] { tap(KEY_P, 'p'); },
            [&](long now) {
                if (step == 0 && game_paused()) {
                    copy(paused_picture);
                    open();
                    step = 1;
                } else if (step == 1 && current_screen() == Screen::options &&
                           harness::keys_waiting() == 0) {
                    tap(KEY_ESC, 27);  // leaves the options, and must not end the pause
                    step = 2;
                } else if (step == 2 && current_screen() == Screen::game) {
                    back_at = now;
                    step = 3;
                } else if (step == 3 && now == back_at + 100) {
                    paused_after_options = game_paused() && harness::ticks_held();
                    copy(after_options);
                    tap(KEY_P, 'p');
                    step = 4;
                }
            });
        ASSERT_EQ(step, 4);
        EXPECT_TRUE(paused_after_options);
        EXPECT_EQ(after_options, paused_picture) << "the paused picture came back";
        EXPECT_EQ(hashes(r), hashes(plain));
        // The options faded the pause out and in again.
        ASSERT_EQ(harness::fades.size(), 6u);  // the game's own two, then out, in, out, in
        for (size_t i = 2; i < 6; ++i) EXPECT_EQ(harness::fades[i].in, i % 2 == 1) << i;
    }
}

TEST_F(PauseTest, AWindowOpenedAnewPausesOnlyWhenTheFocusItLostDoesNotComeBack)
{
    long paused_ticks = 0;
    auto count = [&](long) {
        if (game_paused() && ++paused_ticks == 100) tap(KEY_P, 'p');
    };
    // A fullscreen toggle: the window is unmapped and mapped again, and the
    // focus goes and comes back on the way.
    const harness::GameRecord toggled = play(
        50,
        [] {
            pause_window_reopening(true);
            pause_focus_lost();
            pause_focus_gained();
            pause_window_reopening(false);
        },
        count);
    EXPECT_EQ(paused_ticks, 0);
    EXPECT_EQ(toggled.frames.size(), size_t(kFrames));

    // The focus did not come back: it went elsewhere, and that pauses.
    play(
        50,
        [] {
            pause_window_reopening(true);
            pause_focus_lost();
            pause_window_reopening(false);
        },
        count);
    EXPECT_GE(paused_ticks, 100);
}
