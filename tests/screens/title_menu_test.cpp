/*
 * Runs the whole title menu on scripted keys and checks what it drew, played and called. A script
 * ties keys to frame numbers counted from 1; run_menu then runs the menu to its end, and the tests
 * read the recorded lists afterwards. A press in frame N shows in the picture of frame N + 1, and
 * since shown is indexed from 0, shown[N] is that next picture. The scripts end with Esc, or with
 * Enter on Quit, which makes the menu return.
 */
#include <ostream>
#include <string>
#include <vector>

#include "menu_script.h"
#include "shell/resources.h"

namespace {
using screen_test::MenuTest;

// Turns the samples into the element type that played() returns, so that the two lists can be
// compared directly.
std::vector<const SAMPLE*> sounds_of(std::initializer_list<SAMPLE*> list)
{
    return {list.begin(), list.end()};
}

TEST_F(MenuTest, ShowsTheFirstPictureWhileBlackThenStartsSongOneAndFadesIn)
{
    screen_test::Bitmap at_song;
    bool black_at_song = false;
    on_call = [&](const std::string& call) {
        // Only the first start of the song is caught. Screen and palette are read inside the call,
        // before the fade-in that follows it.
        if (call != "play_midi" || at_song) return;
        at_song = screen_test::copy_of(screen);
        PALETTE p;
        get_palette(p);
        black_at_song = true;
        for (const RGB& c : p) black_at_song = black_at_song && c.r == 0 && c.g == 0 && c.b == 0;
    };
    hold_in_frame(2, {KEY_ESC});
    ASSERT_TRUE(run_menu());

    // Frame 1: c = 1, the first row of the sample values.
    ASSERT_TRUE(at_song);
    auto expected = screen_test::expected_menu(0, 40, 14, 72, 70, 1);
    EXPECT_EQ(screen_test::differing_pixels(at_song.get(), expected.get(), "menu_first_frame"), 0);
    EXPECT_TRUE(black_at_song);

    const std::vector<std::string> first = {"frame", "play_midi", "fade_in", "frame"};
    ASSERT_GE(calls.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4), first);
    ASSERT_EQ(harness::midis.size(), 1u);
    EXPECT_EQ(harness::midis[0].midi, songs[0]);
    EXPECT_EQ(harness::midis[0].loop, 1);
    EXPECT_EQ(harness::midis[0].time, 10);  // after the first 10-tick wait
    ASSERT_EQ(harness::fades.size(), 2u);
    EXPECT_TRUE(harness::fades[0].in);
    EXPECT_EQ(harness::fades[0].speed, 4);
    EXPECT_FALSE(harness::fades[1].in);
    EXPECT_EQ(harness::fades[1].speed, 4);
    EXPECT_EQ(calls.back(), "fade_out");
    EXPECT_TRUE(harness::sounds.empty());
    EXPECT_EQ(frames, 2);
}

struct Moves {
    const char* what;
    std::vector<int> presses;  // one per frame, from frame 2
    int selection;
    int move_sounds;
};

void PrintTo(const Moves& m, std::ostream* os) { *os << m.what; }

struct ArrowKeys : MenuTest, ::testing::WithParamInterface<Moves> {};

// Three presses fill frames 2 to 4 and Esc comes in 5. The count of all sounds must equal the move
// sounds, so a press at an end has to be silent.
TEST_P(ArrowKeys, MoveOneItemPerPressAndStopAtTheEnds)
{
    const Moves& m = GetParam();
    int frame = 2;
    for (int k : m.presses) hold_in_frame(frame++, {k});
    hold_in_frame(frame, {KEY_ESC});
    ASSERT_TRUE(run_menu());
    // The quitting frame's picture shows the selection the moves left.
    EXPECT_EQ(shown.back(), m.selection);
    EXPECT_EQ(screen_test::times_played(snd_posuv), m.move_sounds);
    EXPECT_EQ(int(harness::sounds.size()), m.move_sounds);
}

// A press beyond an end adds neither a step nor a sound: DownOnQuit goes 0, 1, 2, 2 with two
// sounds, while UpFromQuit goes 0, 1, 2, 1 with three.
INSTANTIATE_TEST_SUITE_P(
    Menu, ArrowKeys,
    ::testing::Values(Moves{"UpOnGame", {KEY_UP}, 0, 0}, Moves{"LeftOnGame", {KEY_LEFT}, 0, 0},
                      Moves{"DownOnGame", {KEY_DOWN}, 1, 1},
                      Moves{"RightTwice", {KEY_RIGHT, KEY_RIGHT}, 2, 2},
                      Moves{"DownOnQuit", {KEY_DOWN, KEY_DOWN, KEY_DOWN}, 2, 2},
                      Moves{"RightOnQuit", {KEY_DOWN, KEY_DOWN, KEY_RIGHT}, 2, 2},
                      Moves{"UpFromQuit", {KEY_DOWN, KEY_DOWN, KEY_UP}, 1, 3},
                      Moves{"LeftOnHallOfFame", {KEY_DOWN, KEY_LEFT}, 0, 2}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MenuTest, AKeyActsOncePerPressAndAgainOnTheKeyboardsRepeat)
{
    // The key stays down from frame 2 on; the keyboard repeats it at frame 5.
    hold_in_frame(2, {KEY_DOWN});
    hold_in_frame(5, {KEY_DOWN});
    hold_in_frame(7, {KEY_ESC});
    ASSERT_TRUE(run_menu());
    // The press of frame 2 shows in frame 3 and the repeat of frame 5 in frame 6; between them the
    // key is down but moves nothing.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 1, 2, 2}));
    EXPECT_EQ(screen_test::times_played(snd_posuv), 2);
}

TEST_F(MenuTest, KeyStatesStayWhileNoKeypressIsWaiting)
{
    // Only a waiting keypress makes the frame release the key states.
    at_frame[2] = [] { harness::hold(KEY_DOWN, false); };
    hold_in_frame(5, {KEY_ESC});
    ASSERT_TRUE(run_menu());
    // Down stays set, so frames 2 and 3 each move one item; frame 4 is already on the last item
    // and neither moves nor sounds.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 2, 2}));
    EXPECT_EQ(screen_test::times_played(snd_posuv), 2);
}

struct TabFrom : MenuTest, ::testing::WithParamInterface<int> {};

TEST_P(TabFrom, ShowsTheHallOfFameWithoutASound)
{
    const int item = GetParam();
    int frame = 2;
    for (int i = 0; i < item; ++i) hold_in_frame(frame++, {KEY_DOWN});
    const int tab_frame = frame;
    hold_in_frame(frame++, {KEY_TAB});
    // Here frame is already one past the Tab, so an ordinary frame lies between Tab and Esc. For
    // item 1: Down in 2, Tab in 3, Esc in 5, and shown[3] is the picture of frame 4.
    hold_in_frame(frame + 1, {KEY_ESC});
    ASSERT_TRUE(run_menu());

    EXPECT_EQ(halls_of_fame, 1);
    // Only the hall of fame's own sound for the key that closes it.
    std::vector<const SAMPLE*> expected(item, snd_posuv);
    expected.push_back(snd_vyber);
    EXPECT_EQ(screen_test::played(), expected);
    // The menu goes on with its next frame, same selection, no fade.
    EXPECT_EQ(shown[tab_frame], item);
    // The two fades are the menu's own, at its start and end; a single song entry means the table
    // did not restart the music.
    EXPECT_EQ(harness::fades.size(), 2u);
    EXPECT_EQ(harness::midis.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Menu, TabFrom, ::testing::Values(0, 1, 2));

TEST_F(MenuTest, EnterOnHallOfFameSoundsThenShowsIt)
{
    hold_in_frame(2, {KEY_DOWN});
    hold_in_frame(3, {KEY_ENTER});
    hold_in_frame(5, {KEY_ESC});
    ASSERT_TRUE(run_menu());
    EXPECT_EQ(halls_of_fame, 1);
    EXPECT_EQ(screen_test::played(), sounds_of({snd_posuv, snd_vyber, snd_vyber}));
    // The select sound comes before the table appears, the other after it.
    size_t hall = 0;
    while (calls[hall] != "hall of fame") ++hall;
    // These two are the move and the select; the third sound of the list comes from closing the
    // table.
    EXPECT_EQ(sounds_before(hall), 2);
    EXPECT_EQ(shown[3], 1);
}

struct Quit {
    const char* what;
    int moves_down;         // from Game, one per frame before the last
    std::vector<int> keys;  // held together in the last frame
    std::vector<const char*> sounds;
    int halls_of_fame;
};

void PrintTo(const Quit& q, std::ostream* os) { *os << q.what; }

struct Quitting : MenuTest, ::testing::WithParamInterface<Quit> {};

// The Downs start in frame 2, so the quitting frame is 2 + moves_down, which is 4 on the last
// item. The expected sounds are those moves, then the ones listed for the last frame in playing
// order.
TEST_P(Quitting, FinishesTheFrameThenFadesOutAndReturns)
{
    const Quit& q = GetParam();
    int frame = 2;
    for (int i = 0; i < q.moves_down; ++i) hold_in_frame(frame++, {KEY_DOWN});
    const int last = frame;
    hold_in_frame(last, q.keys);
    ASSERT_TRUE(run_menu());

    EXPECT_EQ(frames, last);  // no frame after the quitting one
    std::vector<const SAMPLE*> expected(q.moves_down, snd_posuv);
    for (const char* s : q.sounds)
        expected.push_back(std::string(s) == "select" ? snd_vyber : snd_posuv);
    EXPECT_EQ(screen_test::played(), expected);
    EXPECT_EQ(halls_of_fame, q.halls_of_fame);
    ASSERT_EQ(harness::fades.size(), 2u);
    EXPECT_FALSE(harness::fades[1].in);
    EXPECT_EQ(harness::fades[1].speed, 4);
    EXPECT_EQ(calls.back(), "fade_out");
    // The frame's end released the keys before the loop was left.
    EXPECT_EQ(harness::keys_waiting(), 0u);
    for (int k : q.keys) EXPECT_EQ(key[k], 0) << k;
}

// Keys held with the quitting key still act in that frame, and the order of the sounds pins the
// order of the tests: Enter's select comes before Up's move. With Tab, the second select is the
// table's closing sound, and Enter still quits.
INSTANTIATE_TEST_SUITE_P(
    Menu, Quitting,
    ::testing::Values(
        Quit{"EscOnGame", 0, {KEY_ESC}, {}, 0}, Quit{"EscOnHallOfFame", 1, {KEY_ESC}, {}, 0},
        Quit{"EscOnQuit", 2, {KEY_ESC}, {}, 0},
        Quit{"EscWithDownStillMoves", 0, {KEY_ESC, KEY_DOWN}, {"move"}, 0},
        Quit{"EnterOnQuit", 2, {KEY_ENTER}, {"select"}, 0},
        Quit{"EnterOnQuitWithUpStillMoves", 2, {KEY_ENTER, KEY_UP}, {"select", "move"}, 0},
        Quit{"EnterOnQuitWithTabStillShowsTheTable",
             2,
             {KEY_ENTER, KEY_TAB},
             {"select", "select"},
             1}),
    [](const auto& info) { return std::string(info.param.what); });

// Frame 2 shows the table without quitting, frame 3 is an ordinary one, and the new Esc in frame 4
// ends the menu.
TEST_F(MenuTest, EscWithTabShowsTheTableWhoseKeyReleaseLetsTheMenuGoOn)
{
    // The hall of fame releases every key state before the Esc test runs.
    hold_in_frame(2, {KEY_ESC, KEY_TAB});
    hold_in_frame(4, {KEY_ESC});
    ASSERT_TRUE(run_menu());
    EXPECT_EQ(halls_of_fame, 1);
    EXPECT_EQ(frames, 4);
}

struct UpAndDown {
    int item;  // where both are pressed
    int selection;
    int move_sounds;
};

struct UpAndDownTogether : MenuTest, ::testing::WithParamInterface<UpAndDown> {};

// The two ends prove the order. On item 0 Up does nothing and Down moves to 1; on item 2 Up moves
// to 1 and Down back to 2. With Down tested first they would end on 0 and 1 instead. The Downs
// that reach the item add u.item sounds to the total.
TEST_P(UpAndDownTogether, UpIsTestedFirstAndDownSeesItsResult)
{
    const UpAndDown& u = GetParam();
    int frame = 2;
    for (int i = 0; i < u.item; ++i) hold_in_frame(frame++, {KEY_DOWN});
    hold_in_frame(frame++, {KEY_UP, KEY_DOWN});
    hold_in_frame(frame, {KEY_ESC});
    ASSERT_TRUE(run_menu());
    EXPECT_EQ(shown.back(), u.selection);
    EXPECT_EQ(screen_test::times_played(snd_posuv), u.item + u.move_sounds);
    EXPECT_EQ(int(harness::sounds.size()), u.item + u.move_sounds);
}

// On Hall of fame the selection goes to Game and back: two move sounds.
INSTANTIATE_TEST_SUITE_P(Menu, UpAndDownTogether,
                         ::testing::Values(UpAndDown{0, 1, 1}, UpAndDown{1, 1, 2},
                                           UpAndDown{2, 2, 2}));

TEST_F(MenuTest, WithoutASoundCardNothingSounds)
{
    // The card is taken away before the graphics phase is started again. Enter and Tab each still
    // open the table, hence two halls of fame.
    harness::sound_card = false;
    harness::start_graphics();
    hold_in_frame(2, {KEY_DOWN});
    hold_in_frame(3, {KEY_ENTER});
    hold_in_frame(4, {KEY_TAB});
    hold_in_frame(5, {KEY_ESC});
    ASSERT_TRUE(run_menu());
    EXPECT_EQ(halls_of_fame, 2);
    EXPECT_TRUE(harness::sounds.empty());
    EXPECT_EQ(shown.back(), 1);
}
}  // namespace
