#include "export/replay_run.h"

#include <limits>

#include "game/game.h"
#include "harness.h"
#include "platform/console.h"
#include "platform/files/data_folder.h"
#include "platform/replay/replay_session.h"
#include "platform/screen_tag.h"
#include "platform/settings/registry.h"
#include "platform/settings/settings.h"
#include "shell/resources.h"
#include "shell/startup.h"

namespace {
// Thrown from the first wait after the game's frames: the end screens (and
// the hall of fame's save) are not the clip's.
struct GameOver {};
}  // namespace

std::string replay_run_setup(const std::string& data_folder, const REPLAY& r)
{
    // A game recorded without music started no songs: it is played without.
    if (!(r.flags & kReplayMusic)) settings_override(Setting::music, "no");
    set_data_folder(data_folder);
    static std::string log;
    console_capture(&log);
    install_game_library();
    load_resources();
    console_capture(nullptr);
    if (load_failed) return "the data files could not be loaded:\n" + log;
    start_graphics_phase();
    return "";
}

ReplayRun play_replay(const REPLAY& r, const std::function<void(long frame)>& frame)
{
    ReplayRun run;
    bool started = false;
    // The harness's guard against a test that never ends would end the
    // longest games as a quit does, and a quit enters the hall of fame.
    harness::tick_limit = std::numeric_limits<long>::max();
    harness::on_wait = [&](int) {
        if (current_screen() != Screen::game) {
            if (started) throw GameOver{};
            return;
        }
        started = true;
        if (frame) frame(run.frames);
        ++run.frames;
    };
    replay_play(r, false);
    try {
        harness::run(play_game);
    } catch (const GameOver&) {
    } catch (const PlaybackOver&) {}
    harness::on_wait = nullptr;
    run.score = score;
    run.lives = lives;
    run.ratio = hit_ratio();
    run.ran_past_end = replay_ran_past_end();
    run.first_mismatch = replay_first_mismatch();
    return run;
}

bool replay_run_matches(const REPLAY& r, const ReplayRun& run)
{
    return run.score == r.score && run.lives == r.lives && run.ratio == r.ratio &&
           !run.ran_past_end && run.frames == long(r.inputs.size()) && run.first_mismatch < 0;
}
