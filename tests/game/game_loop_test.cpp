// The start of a game, the keys, the status line, the song step and the end.
#include <string>
#include <vector>

#include "game_fixture.h"
#include "shell/startup.h"
#include "shell/tick_timer.h"

using namespace game_test;

TEST_F(GameTest, StartResetsEverythingAndShowsTheFirstPictureBehindTheFadeIn)
{
    // A star replaced in frame 0 would draw numbers of its own and shift the song's place in the
    // sequence.
    calm_stars();
    set_alien_height(1234);                 // 1234 % 90 = 64
    // Frame 0 first draws the discarded number (21) and the bomb roll (22), which makes the song
    // draw 23.
    harness::set_draw(kStartDraws + 2, 7);  // frame 0's song: songs[7 % 5]
    // Leftovers of an earlier game that the start must clear.
    bombs[3] = {100, 100, 1};
    bonuses[5] = {100, 100, BONUS_HEAL, 1, 0};
    score = 12;
    lives = -3;
    rocket_speed = 10;

    harness::GameRecord r = harness::record_game(nullptr, 2);

    ASSERT_GE(harness::fades.size(), 2u);
    EXPECT_FALSE(harness::fades[0].in);
    EXPECT_EQ(harness::fades[0].speed, 4);
    EXPECT_TRUE(harness::fades[1].in);
    EXPECT_EQ(harness::fades[1].speed, 4);

    const harness::GameState& s = r.start.state;
    EXPECT_EQ(r.start.draws, kStartDraws);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.lives, 4);
    EXPECT_EQ(s.kills, 0.0f);
    EXPECT_EQ(s.aliens_launched, 0.0f);
    EXPECT_EQ(s.next_heal_score, 30);
    EXPECT_EQ(s.base_x, 160);
    EXPECT_EQ(s.base_y, 180);
    EXPECT_EQ(s.alien_x, 0);
    EXPECT_EQ(s.alien_y, 64);
    EXPECT_EQ(s.alien_dir, 1);
    EXPECT_EQ(s.rocket_y, -50);
    EXPECT_EQ(s.rocket_speed, 0);
    EXPECT_EQ(s.rocket_cooldown, 0);
    EXPECT_EQ(s.explosion_frames, 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(s.bombs[i].active, 0);
        EXPECT_EQ(s.bonuses[i].state, 0);
    }

    // The first picture: base and alien, no ready rocket, no status line.
    auto start_pixel = [&](int x, int y) { return r.start_screen[size_t(y) * kScreenWidth + x]; };
    // The base is 44x20 at (160, 180), so this pixel and the next are its opposite corners; the
    // alien's pixel below is the middle of its 50x35 box at (0, 64).
    EXPECT_EQ(start_pixel(160, 180), kBaseColour);
    EXPECT_EQ(start_pixel(203, 199), kBaseColour);
    EXPECT_EQ(start_pixel(25, 64 + 17), kAlienColour);
    // Colours 15, 11 and 12 are those of the three status texts, so finding none of them means
    // that the status line has not been drawn yet.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            int c = start_pixel(x, y);
            ASSERT_TRUE(c != kReadyRocketColour && c != 15 && c != 11 && c != 12)
                << "colour " << c << " at " << x << "," << y;
        }

    // The start sound comes after the fade-in; the first frame starts a song.
    ASSERT_FALSE(harness::sounds.empty());
    EXPECT_EQ(harness::sounds[0].sample, snd_army);
    EXPECT_EQ(harness::sounds[0].vol, 255);
    EXPECT_EQ(harness::sounds[0].pan, 127);
    EXPECT_EQ(harness::sounds[0].freq, 1000);
    EXPECT_EQ(harness::sounds[0].loop, 0);
    // One song for two frames: the song step comes after a frame's wait, and the run stops at the
    // wait of frame 1.
    ASSERT_EQ(harness::midis.size(), 1u);
    EXPECT_EQ(harness::midis[0].midi, songs[2]);
    EXPECT_EQ(harness::midis[0].loop, 0);
    EXPECT_FALSE(harness::midis[0].stop);

    // The frames add the ready rocket and the status line.
    EXPECT_EQ(lowest_row(kReadyRocketColour, 175), 179);
}

// A frame's wait ends when 10 ticks have been counted since the last reset. With 4 already counted
// the first wait lasts 6 ticks, and the next one the full 10.
TEST_F(GameTest, TheFirstFrameWaitCountsFromTheLastReset)
{
    tick_count = 4;  // ticks that passed in the menu since its last reset
    harness::GameRecord r = harness::record_game(nullptr, 3);
    ASSERT_EQ(r.frames.size(), 3u);
    EXPECT_EQ(r.frames[1].time - r.frames[0].time, 6);
    EXPECT_EQ(r.frames[2].time - r.frames[1].time, 10);
}

// One row of the movement table. The length of expected_x also sets how many frames are played.
struct BaseMove {
    const char* name;
    std::vector<int> keys;        // held from the start
    int switch_frame;             // from this frame on, also hold...
    int then_key;                 // ...this key (0: none)
    std::vector<int> expected_x;  // base x after frames 0, 1, ...
};

class BaseMoves : public GameTest, public ::testing::WithParamInterface<BaseMove> {};

// Lists the positions from one stop to the other, then the end position repeat_end more times. The
// distance must be a whole multiple of step, or the loop steps past its end: steps(154, -6, -2, 3)
// gives 27 positions down to -2 and three more of -2.
std::vector<int> steps(int from, int step, int to, int repeat_end)
{
    std::vector<int> v;
    for (int x = from; x != to + step; x += step) v.push_back(x);
    for (int i = 0; i < repeat_end; ++i) v.push_back(to);
    return v;
}

TEST_P(BaseMoves, HeldArrowsMoveTheBaseSixPixelsAFrameWithinItsStops)
{
    const BaseMove& m = GetParam();
    keep_alive();
    for (int k : m.keys) harness::hold(k);
    std::vector<int> xs;
    harness::record_game(
        [&](int f) {
            xs.push_back(player_base.x);
            // The callback runs once frame f is shown, so a key held here first acts in frame f +
            // 1. A switch_frame of -1 never matches.
            if (f + 1 == m.switch_frame) harness::hold(m.then_key);
        },
        int(m.expected_x.size()));
    EXPECT_EQ(xs, m.expected_x);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BaseMoves,
    ::testing::Values(BaseMove{"Left", {KEY_LEFT}, -1, 0, steps(154, -6, -2, 3)},
                      BaseMove{"Right", {KEY_RIGHT}, -1, 0, steps(166, 6, 274, 3)},
                      BaseMove{"Both", {KEY_LEFT, KEY_RIGHT}, -1, 0, {160, 160, 160}},
                      // At -2 only the right step applies; at 4 the two cancel again.
                      BaseMove{"BothAtLeftStop",
                               {KEY_LEFT},
                               27,
                               KEY_RIGHT,
                               [] {
                                   // From 154 down to -2 takes 27 frames, 0 to 26, so the right
                                   // key joins in frame 27, the first that starts at the stop.
                                   auto v = steps(154, -6, -2, 0);
                                   v.insert(v.end(), {4, 4, 4});
                                   return v;
                               }()},
                      BaseMove{"BothAtRightStop",
                               {KEY_RIGHT},
                               19,
                               KEY_LEFT,
                               [] {
                                   // The 19 positions fill frames 0 to 18. Staying at 274
                                   // afterwards fixes the order of the two steps: left to 268,
                                   // then right back to 274. The other order would be blocked at
                                   // the stop and then end at 268.
                                   auto v = steps(166, 6, 274, 0);
                                   v.insert(v.end(), {274, 274});
                                   return v;
                               }()}),
    [](const auto& info) { return std::string(info.param.name); });

// The letter goes into the buffer after frame 2, so the held arrow starts to move the base in
// frame 3. It goes on moving in frames 4 and 5 because that one keypress stays in the buffer.
TEST_F(GameTest, KeysActOnlyOnceAKeypressWaitsAndThenInEveryFrame)
{
    harness::hold(KEY_LEFT, false);  // held, but nothing in the key buffer
    std::vector<int> xs;
    harness::record_game(
        [&](int f) {
            xs.push_back(player_base.x);
            if (f == 2) harness::press(KEY_A, 'a');
        },
        6);
    EXPECT_EQ(xs, (std::vector<int>{160, 160, 160, 154, 148, 142}));
    EXPECT_EQ(harness::keys_waiting(), 1u) << "the game never takes a key out of the buffer";
}

TEST_F(GameTest, StatusLineShowsScoreLivesAndRatio)
{
    std::vector<std::string> diffs;
    harness::record_game(
        [&](int f) {
            if (f == 0)
                diffs.push_back(status_line_difference("Score : 0", "Lifes: 4", "Ratio: 0 %"));
            // Changed after frame 0 has been checked, so these values first show in frame 1. Two
            // kills of three give 66, the percentage being cut off and not rounded, and F1
            // replaces the 4 lives with 255.
            if (f == 0) {
                score = 66;
                kills = 2.0f;
                aliens_launched = 3.0f;
                harness::hold(KEY_F1);
            }
            if (f == 1)
                diffs.push_back(status_line_difference("Score : 66", "Lifes: 255", "Ratio: 66 %"));
        },
        2);
    EXPECT_EQ(diffs, (std::vector<std::string>{"", ""}));
}

TEST_F(GameTest, F2StopsTheSongAndTheSameFrameStartsARandomOne)
{
    // Stays true only if no song is playing at any of the five callbacks. Otherwise the song step
    // would draw nothing and the number planted below would go to some other draw.
    bool song_step_due = true;
    harness::record_game(
        [&](int f) {
            // No song plays now, so the song step after this wait draws next.
            song_step_due = song_step_due && midi_pos < 0;
            harness::set_draw(harness::random_draws(), 5 + f);  // songs[f]
            if (f == 0) harness::hold(KEY_F2);
        },
        5);
    EXPECT_TRUE(song_step_due);
    std::vector<std::pair<bool, const MIDI*>> got;
    for (const auto& e : harness::midis) got.push_back({e.stop, e.midi});
    // Frame 0 starts a song without a stop before it. Each later frame stops the song and starts
    // the next, except the fifth, which is ended at its wait and so leaves a stop as the last
    // event.
    std::vector<std::pair<bool, const MIDI*>> want = {
        {false, songs[0]}, {true, nullptr}, {false, songs[1]}, {true, nullptr},
        {false, songs[2]}, {true, nullptr}, {false, songs[3]}, {true, nullptr}};
    EXPECT_EQ(got, want);
}

TEST_F(GameTest, WithoutSongsTheSongStepDrawsAndHandsNoSongOnInEveryFrame)
{
    calm_stars();
    // The songs are loaded once for all tests, so the pointers are kept here and put back.
    MIDI* loaded[5];
    for (int i = 0; i < 5; ++i) {
        loaded[i] = songs[i];
        songs[i] = nullptr;
    }
    harness::GameRecord r = harness::record_game(nullptr, 5);
    // Restored before the checks, because a failing ASSERT leaves the test at once and later tests
    // would then find no songs.
    for (int i = 0; i < 5; ++i) songs[i] = loaded[i];

    // Frames 1 to 4 each draw the discarded number, the roll and the song.
    for (int f = 1; f < 5; ++f) EXPECT_EQ(r.frames[f].draws - r.frames[f - 1].draws, 3) << f;
    ASSERT_EQ(harness::midis.size(), 4u);  // the last frame was stopped at its wait
    for (const auto& e : harness::midis) {
        EXPECT_FALSE(e.stop);
        EXPECT_EQ(e.midi, nullptr);
    }
}

TEST_F(GameTest, EscFinishesItsFrameShowsItWaitsAndStartsASongBeforeTheEnd)
{
    harness::GameRecord r = harness::record_game([&](int f) {
        // Held after frame 3, so frame 4 is the one that sees Esc and the one expected to be the
        // last.
        if (f == 3) harness::hold(KEY_ESC);
        if (f == 4) {
            EXPECT_EQ(status_line_difference("Score : 0", "Lifes: 4", "Ratio: 0 %"), "")
                << "the Esc frame is drawn in full";
            midi_pos = -1;  // the song ends during the Esc frame
            // With the song ended, the song step makes the next draw; 4 % 5 picks songs[4], which
            // tells this song from the one started earlier.
            harness::set_draw(harness::random_draws(), 4);
        }
    });
    // True when the game ended by itself; a run cut off at a frame limit leaves it false.
    EXPECT_TRUE(r.returned);
    ASSERT_EQ(r.frames.size(), 5u);
    ASSERT_FALSE(harness::midis.empty());
    const harness::MidiEvent& song = harness::midis.back();
    EXPECT_EQ(song.midi, songs[4]);
    EXPECT_EQ(song.time, r.frames[4].time + 10) << "the song step follows the frame's full wait";
    ASSERT_FALSE(harness::fades.empty());
    EXPECT_FALSE(harness::fades.back().in);
    EXPECT_EQ(harness::fades.back().speed, 4);
    EXPECT_GE(harness::fades.back().time, song.time);
}

// Each bomb takes a life even when several land in one frame, so two bombs on the last life show
// -1, not 0.
struct LastLife {
    const char* name;
    int bombs_over_base;
    int32_t shown_lives;
    const char* lives_text;
};

class LastLives : public GameTest, public ::testing::WithParamInterface<LastLife> {};

TEST_P(LastLives, TheFrameThatLosesTheLastLifeIsShownAndEndsTheGame)
{
    const LastLife& p = GetParam();
    std::string status;
    harness::GameRecord r = harness::record_game([&](int f) {
        if (f == 2) {
            // Set after frame 2 so that the hits fall in frame 3. The 20-row bombs at y 160 end at
            // row 179, just above the base; 4 pixels lower they overlap it. At x 150 and 170, 15
            // wide, both reach into its columns 160 to 203.
            lives = 1;
            // Over the base at 160,180 after their next 4-pixel fall.
            for (int i = 0; i < p.bombs_over_base; ++i) bombs[i] = {150 + 20 * i, 160, 1};
        }
        if (f == 3) status = status_line_difference("Score : 0", p.lives_text, "Ratio: 0 %");
    });
    EXPECT_TRUE(r.returned);
    // Also guards the status check below: had frame 3 not come, status would still be empty and
    // look like a match.
    ASSERT_EQ(r.frames.size(), 4u);
    EXPECT_EQ(r.frames[3].state.lives, p.shown_lives);
    EXPECT_EQ(status, "");
}

INSTANTIATE_TEST_SUITE_P(Table, LastLives,
                         ::testing::Values(LastLife{"OneBomb", 1, 0, "Lifes: 0"},
                                           LastLife{"TwoBombs", 2, -1, "Lifes: -1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, WithoutSoundNoSampleEverPlays)
{
    // SetUp has already started with a sound card, so the start is repeated for sound_enabled to
    // be worked out again without one.
    harness::sound_card = false;
    harness::start_graphics();
    ASSERT_EQ(sound_enabled, 0);
    calm_stars();
    harness::hold(KEY_SPACE);
    harness::record_game([&](int f) {
        if (f == 1) bombs[0] = {170, 160, 1};  // hits in frame 2
        if (f == 2) {
            // Placed on the base after the bomb has hit, for frame 3 to collect.
            bonuses[0] = {165, 160, BONUS_HEAL, 1, 0};
            bonuses[1] = {160, 168, BONUS_COIN, 1, 11};
        }
        if (f == 3) set_next_roll(true);
        if (f == 5) harness::hold(KEY_ESC);
    });
    // The 4 lives at the start, less the bomb's hit, plus the heal. This and the score show that
    // the events really took place, without which the empty sound list would prove nothing.
    EXPECT_EQ(lives, 4 - 1 + 1);
    EXPECT_EQ(score, 1);
    // The third fade is the one that ends the game, after the fade out and in at its start.
    EXPECT_GE(harness::fades.size(), 3u);
    EXPECT_TRUE(harness::sounds.empty());
}

TEST_F(GameTest, AQualifyingScoreAsksForTheNameOverThePromptAndEntersIt)
{
    std::vector<uint8_t> prompt;
    // Copies the back buffer at the moment the hiscore sample is played, since the prompt cannot
    // be read from it after the game has returned.
    harness::on_event = [&](const char* call) {
        if (std::string(call) != "play_sample" || harness::last_sound() != snd_hiscore) return;
        prompt.resize(size_t(kScreenWidth) * kScreenHeight);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                prompt[size_t(y) * kScreenWidth + x] = buffer->line[y][x];
    };
    harness::GameRecord r = harness::record_game([&](int f) {
        if (f == 1) {
            score = 5;
            kills = 1.0f;
            aliens_launched = 3.0f;
            harness::hold(KEY_ESC);
        }
    });
    EXPECT_TRUE(r.returned);
    EXPECT_EQ(hall_of_fame[0].score, 5);
    // One kill of three launched gives 33.
    EXPECT_EQ(hall_of_fame[0].ratio, 33);
    EXPECT_EQ(hall_of_fame[1].score, 0);
    EXPECT_FALSE(harness::fades.back().in);
    EXPECT_EQ(harness::fades.back().speed, 4);

    // The back buffer held the hall-of-fame background and the prompt.
    ASSERT_EQ(prompt.size(), size_t(kScreenWidth) * kScreenHeight);
    BITMAP* want = create_bitmap_ex(8, kScreenWidth, kScreenHeight);
    blit(img_score, want, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    textprintf(want, font_small, 130, 20, 14, "Hi-Score");
    // Drawn one pixel up and left of the next text and before it, so the colour 12 letters cover
    // this one where they overlap.
    textprintf(want, font_small, 89, 49, 211, "Enter your name");
    textprintf(want, font_small, 90, 50, 12, "Enter your name");
    // Differences are counted rather than asserted one by one, so the bitmap is freed before
    // anything can fail.
    int differing = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            differing += prompt[size_t(y) * kScreenWidth + x] != want->line[y][x];
    destroy_bitmap(want);
    EXPECT_EQ(differing, 0);
}

// The score stays 0, which does not enter the table that SetUp has just reset.
TEST_F(GameTest, AScoreOutsideTheTableGoesStraightToTheFadeOut)
{
    HISCORE before[kHiscoreEntries];
    std::copy(hall_of_fame, hall_of_fame + kHiscoreEntries, before);
    harness::GameRecord r = harness::record_game([&](int f) {
        if (f == 1) harness::hold(KEY_ESC);
    });
    EXPECT_TRUE(r.returned);
    // The hiscore sample goes with the name prompt, so its absence shows that no name was asked
    // for.
    for (const auto& e : harness::sounds) EXPECT_NE(e.sample, snd_hiscore);
    for (int i = 0; i < kHiscoreEntries; ++i) EXPECT_EQ(hall_of_fame[i].score, before[i].score);
    EXPECT_FALSE(harness::fades.back().in);
}
