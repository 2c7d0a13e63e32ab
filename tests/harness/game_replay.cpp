/*
 * Turns one run of play_game into a list of snapshots by taking over the harness's callbacks while
 * it lasts. The first fade_in opens the recording, each later wait on the game screen adds a
 * frame, and a wait from another screen closes it for good. Snapshots hold only the lengths of the
 * sound and song logs, so sounds_of must be called before reset() empties them.
 */
#include "game_replay.h"

#include <cstring>

#include "game/base_and_rocket.h"
#include "game/game.h"
#include "harness.h"
#include "platform/screen_tag.h"
#include "shell/resources.h"

namespace harness {
namespace {
GameFrame take_frame()
{
    return {hash(screen), game_state(), random_draws(), sounds.size(), midis.size(), now()};
}
}  // namespace

GameState game_state()
{
    return {score,         lives,     kills,    aliens_launched,  next_heal_score, player_base.x,
            player_base.y, rocket_x,  rocket_y, rocket_speed,     rocket_cooldown, alien_x,
            alien_y,       alien_dir, bombs,    explosion_frames, explosion_x,     explosion_y,
            bonuses,       stars};
}

std::vector<SoundEvent> GameRecord::sounds_of(int f) const
{
    // Frame f owns the log entries from the previous snapshot's length up to its own: lengths 3
    // and then 5 give entries 3 and 4. f must be a recorded frame.
    size_t from = f == 0 ? start.sounds_end : frames[f - 1].sounds_end;
    return {sounds.begin() + long(from), sounds.begin() + long(frames[f].sounds_end)};
}

GameRecord record_game(const std::function<void(int frame)>& script, int max_frames)
{
    GameRecord record;
    bool in_loop = false;
    bool loop_over = false;
    // The test's own hooks keep running beside the recorder's.
    std::function<void(const char*)> test_event = on_event;
    std::function<void(long)> test_tick = on_tick;
    on_event = [&](const char* call) {
        if (std::strcmp(call, "fade_in") == 0 && !in_loop && !loop_over) {
            record.start = take_frame();
            record.start_screen.resize(size_t(screen->w) * screen->h);
            for (int y = 0; y < screen->h; ++y)
                std::memcpy(&record.start_screen[size_t(y) * screen->w], screen->line[y],
                            screen->w);
            in_loop = true;
        }
        if (test_event) test_event(call);
    };
    on_wait = [&](int) {
        // The frame loop is over once a wait comes from another screen.
        if (current_screen() != Screen::game && in_loop) {
            in_loop = false;
            loop_over = true;
        }
        if (!in_loop) return;
        // The snapshot comes before the script, so whatever script(f) changes can first show in
        // frame f + 1.
        record.frames.push_back(take_frame());
        int f = int(record.frames.size()) - 1;
        if (script) script(f);
        if (int(record.frames.size()) >= max_frames) stop();
    };
    // Once the frame loop is over, the end screens get a key whenever none
    // waits, as a player would press one.
    on_tick = [&](long now) {
        if (loop_over && now % 100 == 0 && keys_waiting() == 0) press(KEY_ENTER, 13);
        if (test_tick) test_tick(now);
    };
    record.returned = run(play_game);
    // The recorder's hooks refer to locals of this function, so none may stay installed after it
    // returns.
    on_event = test_event;
    on_tick = test_tick;
    on_wait = nullptr;
    return record;
}

int screen_pixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= screen->w || y >= screen->h) return -1;
    return screen->line[y][x];
}

}  // namespace harness
