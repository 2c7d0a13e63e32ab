// Whole pictures of one scripted game played with the real data, compared
// pixel for pixel with frames kept in tests/pictures/frames (PNG files named
// after the frame number and what the frame shows). The frames were chosen
// where the order and manner of drawing shows: the alien turned by its x,
// rotating stars turned by their y, the rocket crossing the alien, an
// explosion under the status line, a launch at each of the base's stops,
// a star under a falling coin.
//
// When the art or the game's look changes on purpose, write them anew
// (from the build folder's parent, after a build):
//   cmake --build build --target picture_fixtures
// which runs: build/tests/pictures/picture_tests --regenerate tests/pictures/frames
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/alien.h"
#include "game/base_and_rocket.h"
#include "game/bonuses.h"
#include "game/stars.h"
#include "game_replay.h"
#include "harness.h"
#include "hiscore/hiscore.h"
#include "picture_file.h"
#include "scripted_player.h"
#include "shell/resources.h"
#include "shell/screen_size.h"

namespace fs = std::filesystem;

namespace {
constexpr unsigned kRandomStart = 1414;
constexpr int kSearchFrames = 8000;
constexpr int kStatusLineRows = 16;  // the small font's height
constexpr int kExplosionFrame = 400;
constexpr int kRocketFrame = 450;
constexpr int kExplosionX = 140, kExplosionY = 2;

// ---- the scripted game ---------------------------------------------------------

// The base walks to its left stop and back a little, then to the stop again,
// firing in the frame that reaches it; the same at the right stop; then the
// scripted player takes over, kept alive with F1. The stops and the step are
// read off the base's moves, not assumed.
struct WALK {
    int phase = 0;
    int last_x = kBaseStartX;
    int left_stop = 0, right_stop = 0, step = 0;
    int steps_back = 0;
    bool rocket_placed = false;
};

void set_keys(bool left, bool right, bool fire)
{
    key[KEY_LEFT] = left;
    key[KEY_RIGHT] = right;
    key[KEY_SPACE] = fire;
}

void walk_and_play(WALK& w, int frame)
{
    const int x = player_base.x;
    const int before = w.last_x;
    const bool moved = x != before;
    w.last_x = x;
    switch (w.phase) {
    case 0:  // to the left stop, learning where it is
        if (frame > 0 && !moved) {
            w.left_stop = x;
            w.phase = 1;
        }
        break;
    case 1:  // two steps back
        if (moved) w.step = x - before;
        if (w.steps_back++ == 2) w.phase = 2;
        break;
    case 2:  // to the stop again, firing on arrival
        if (x == w.left_stop) w.phase = 3;
        break;
    case 3:  // to the right stop
        if (!moved) {
            w.right_stop = x;
            w.phase = 4;
            w.steps_back = 0;
        }
        break;
    case 4:
        if (w.steps_back++ == 2) w.phase = 5;
        break;
    case 5:
        if (x == w.right_stop) w.phase = 6;
        break;
    }
    switch (w.phase) {
    case 0: set_keys(true, false, false); break;
    case 1: set_keys(false, true, false); break;
    case 2: set_keys(true, false, x == w.left_stop + w.step); break;
    case 3: set_keys(false, true, false); break;
    case 4: set_keys(true, false, false); break;
    case 5: set_keys(false, true, x == w.right_stop - w.step); break;
    default: {
        harness::PlayerOptions options;
        options.immortal = true;
        harness::scripted_player(frame, options);
    }
    }
    if (w.phase < 6) key[KEY_F1] = 1;
    // Once, an explosion placed under the status line's middle text (hits
    // come from below, so their explosions stand lower).
    if (frame == kExplosionFrame) {
        explosion_frames = 3;
        explosion_x = kExplosionX;
        explosion_y = kExplosionY;
    }
    // Once, a rocket put where the next frame draws it across the middle of
    // the ship and then moves it above the ship's top, so that it passes
    // without a hit (a rocket that climbs into the ship from below hits it
    // before they overlap).
    if (frame >= kRocketFrame && !w.rocket_placed && rocket_speed == 0 && alien_x > 20 &&
        alien_x < kScreenWidth - 80 && alien_y >= kStatusLineRows) {
        rocket_x = alien_x + img_alien1->w / 2 - img_rocket2->w / 2;
        rocket_y = alien_y + kRocketSpeed - 2;
        rocket_speed = kRocketSpeed;
        w.rocket_placed = true;
    }
}

// Loads the real data once, from the folder the build made.
void load_real_data()
{
    static bool loaded = false;
    harness::reset();
    harness::start_graphics();
    if (!loaded) {
        if (chdir(ZENTROK_DATA_DIR) != 0) std::perror(ZENTROK_DATA_DIR);
        load_resources();
        loaded = true;
    }
}

// Plays the game to frame last, calling look(frame, previous, current) once
// each frame is shown.
using LOOK = std::function<void(int, const harness::GameFrame&, const harness::GameFrame&)>;
void play(int last, const LOOK& look)
{
    load_real_data();
    hiscore_reset(hall_of_fame);
    harness::place_random(kRandomStart);
    harness::press(KEY_ENTER, 13);  // the keypress that makes the game's keys live
    set_keys(true, false, false);
    key[KEY_F1] = 1;
    WALK walk;
    harness::GameFrame previous{};
    harness::record_game(
        [&](int f) {
            const harness::GameFrame current{0, harness::game_state(), 0, 0, 0, 0};
            look(f, previous, current);
            previous = current;
            walk_and_play(walk, f);
        },
        last + 1);
}

// ---- where the chosen frames are ------------------------------------------------

bool boxes_meet(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh)
{
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

bool below_status_line_on_screen(int x, int y, int w, int h)
{
    return x >= 0 && x + w <= kScreenWidth && y >= kStatusLineRows && y + h <= kScreenHeight;
}

// A turn far from the one the other coordinate would give.
bool turned_apart(int by, int other)
{
    return ((by - other) & 255) >= 64 && ((by - other) & 255) <= 192;
}

bool launched_at(const harness::GameState& was, const harness::GameState& is, int x)
{
    return was.rocket_speed == 0 && is.rocket_speed != 0 && is.base_x == x;
}

// Whether a twinkling star and a bonus of the kind were drawn with pixels
// on the same place of the screen (both images drawn with draw_sprite where
// the state says).
bool star_over_bonus(const harness::GameState& is, int kind)
{
    const BITMAP* bi = kind == BONUS_COIN ? img_minca : img_lekar;
    for (const STAR& s : is.stars) {
        if (s.frame == STAR_ROTATING || s.y < 0) continue;
        const BITMAP* si = img_star[s.frame / 4];
        for (const BONUS& b : is.bonuses) {
            if (b.state == 0 || b.kind != kind ||
                !below_status_line_on_screen(b.x, b.y, bi->w, bi->h))
                continue;
            for (int y = 0; y < si->h; ++y)
                for (int x = 0; x < si->w; ++x) {
                    const int bx = s.x + x - b.x, by = s.y + y - b.y;
                    if (si->line[y][x] && bx >= 0 && by >= 0 && bx < bi->w && by < bi->h &&
                        bi->line[by][bx])
                        return true;
                }
        }
    }
    return false;
}

struct CHOICE {
    const char* name;
    // Whether this frame shows it, given the state before and after it.
    std::function<bool(const harness::GameState& was, const harness::GameState& is)> shows;
};

std::vector<CHOICE> choices()
{
    static int left_stop = 0, right_stop = 0;
    return {
        {"launch_at_left_stop",
         [](const harness::GameState& was, const harness::GameState& is) {
             if (was.base_x == is.base_x && is.base_x < kBaseStartX) left_stop = is.base_x;
             return launched_at(was, is, left_stop) && was.base_x != is.base_x;
         }},
        {"launch_at_right_stop",
         [](const harness::GameState& was, const harness::GameState& is) {
             if (was.base_x == is.base_x && is.base_x > kBaseStartX) right_stop = is.base_x;
             return right_stop && launched_at(was, is, right_stop) && was.base_x != is.base_x;
         }},
        {"alien_turned",
         [](const harness::GameState& was, const harness::GameState& is) {
             return is.kills == was.kills && is.explosion_frames == 0 &&
                    below_status_line_on_screen(is.alien_x, is.alien_y, img_alien1->w,
                                                img_alien1->h) &&
                    turned_apart(is.alien_x, is.alien_y);
         }},
        {"rotating_star_falls",
         [](const harness::GameState&, const harness::GameState& is) {
             for (const STAR& s : is.stars)
                 if (s.frame == STAR_ROTATING && turned_apart(s.y, s.x) &&
                     below_status_line_on_screen(s.x, s.y, img_hviezda->w, img_hviezda->h))
                     return true;
             return false;
         }},
        {"rocket_crosses_alien",
         [](const harness::GameState& was, const harness::GameState& is) {
             // Drawn before its move, over the ship drawn before it.
             return is.kills == was.kills && is.rocket_speed != 0 &&
                    boxes_meet(is.rocket_x, is.rocket_y + kRocketSpeed, img_rocket2->w,
                               img_rocket2->h, is.alien_x, is.alien_y, img_alien1->w,
                               img_alien1->h);
         }},
        {"alien_hit", [](const harness::GameState& was,
                         const harness::GameState& is) { return is.kills > was.kills; }},
        {"explosion_under_status_line",
         [](const harness::GameState&, const harness::GameState& is) {
             return is.explosion_frames > 0 && is.explosion_y < kStatusLineRows - 4;
         }},
        {"star_under_coin",
         [](const harness::GameState&, const harness::GameState& is) {
             return star_over_bonus(is, BONUS_COIN);
         }},
    };
}

std::string frame_file_name(int frame, const std::string& name)
{
    char number[16];
    std::snprintf(number, sizeof number, "%05d", frame);
    return std::string(number) + "_" + name + ".png";
}

// ---- writing them anew ------------------------------------------------------------

int regenerate(const std::string& folder)
{
    std::vector<CHOICE> wanted = choices();
    std::map<std::string, int> chosen;
    play(kSearchFrames, [&](int f, const harness::GameFrame& was, const harness::GameFrame& is) {
        if (f == 0) return;
        for (const CHOICE& c : wanted) {
            if (chosen.count(c.name) || !c.shows(was.state, is.state)) continue;
            chosen[c.name] = f;
            const std::string path = folder + "/" + frame_file_name(f, c.name);
            if (!pictures::write_png(path, pictures::picture_of(screen), game_pal))
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
        }
        if (chosen.size() == wanted.size()) harness::stop();
    });
    for (const CHOICE& c : wanted) {
        if (!chosen.count(c.name)) {
            std::fprintf(stderr, "no frame of the first %d shows %s\n", kSearchFrames, c.name);
            return 1;
        }
        std::printf("%-28s frame %d\n", c.name, chosen[c.name]);
    }
    return 0;
}

// ---- the test -------------------------------------------------------------------

struct FIXTURE {
    int frame;
    std::string name;
    fs::path path;
};

std::vector<FIXTURE> fixtures()
{
    std::vector<FIXTURE> out;
    for (const auto& e : fs::directory_iterator(ZENTROK_PICTURE_FRAMES)) {
        const std::string file = e.path().filename().string();
        if (e.path().extension() != ".png" || file.size() < 7 || file[5] != '_') continue;
        out.push_back({std::stoi(file.substr(0, 5)), file.substr(6, file.size() - 10), e.path()});
    }
    std::sort(out.begin(), out.end(),
              [](const FIXTURE& a, const FIXTURE& b) { return a.frame < b.frame; });
    return out;
}

TEST(Pictures, ChosenFramesOfAScriptedGameAreExactlyAsKept)
{
    const std::vector<FIXTURE> kept = fixtures();
    ASSERT_EQ(kept.size(), choices().size())
        << "every chosen frame is kept in " << ZENTROK_PICTURE_FRAMES;
    std::map<int, std::vector<const FIXTURE*>> at;
    for (const FIXTURE& k : kept) at[k.frame].push_back(&k);
    const fs::path shown_dir = fs::path(ZENTROK_TEST_TMP) / "pictures_shown";
    fs::create_directories(shown_dir);
    int compared = 0;
    play(kept.back().frame, [&](int f, const harness::GameFrame&, const harness::GameFrame&) {
        auto it = at.find(f);
        if (it == at.end()) return;
        const pictures::PICTURE shown = pictures::picture_of(screen);
        for (const FIXTURE* k : it->second) {
            ++compared;
            const std::string diff = pictures::difference(pictures::read_png(k->path.string()),
                                                          shown);
            if (diff.empty()) continue;
            const fs::path saved = shown_dir / k->path.filename();
            pictures::write_png(saved.string(), shown, game_pal);
            ADD_FAILURE() << "frame " << f << " (" << k->name << "): " << diff
                          << "\n  kept: " << k->path.string()
                          << "\n  shown now: " << saved.string();
        }
    });
    EXPECT_EQ(compared, int(kept.size())) << "the game ended before every chosen frame";
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--regenerate") == 0) {
        // Absolute: the game runs in its data folder.
        const fs::path folder = fs::absolute(argv[2]);
        fs::create_directories(folder);
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".png") fs::remove(e.path());
        return regenerate(folder.string());
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
