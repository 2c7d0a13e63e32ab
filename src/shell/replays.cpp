/*
 * Connects the replay recorder and player to the files in the replays folder. start_replays picks
 * one of two modes for the run: it either loads a replay to watch, or registers two callbacks, one
 * that copies the hall of fame and one that names, writes and prunes when a game is finished. The
 * watching flags set by the first mode steer replay_adjust_settings and replay_report later.
 * Listing, "last" and pruning share one newest-first file list, which is sorted by name and not by
 * file time.
 */
#include "shell/replays.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "game/game.h"
#include "hiscore/hiscore.h"
#include "platform/console.h"
#include "platform/files/file_write.h"
#include "platform/files/user_files.h"
#include "platform/overlay/notices.h"
#include "platform/replay/replay_session.h"
#include "platform/settings/registry.h"
#include "shell/startup.h"

#ifndef ZENTROK_BUILD_ID
// Builds that leave this undefined share one identity, so start_playback cannot warn that a replay
// came from a different one of them.
#define ZENTROK_BUILD_ID "unknown"
#endif

namespace fs = std::filesystem;

namespace {
constexpr size_t kKeptRecent = 20;
constexpr const char* kExtension = ".zkr";
constexpr int kBadReplay = 2;  // exit status for a replay that cannot be read

bool watching = false;
bool watched_without_music = false;
std::string watched_path;
// The hall of fame as it stood when recording of the current game began; entered_name compares
// against it.
std::array<HISCORE, kHiscoreEntries> table_at_start{};

// The name entered for this game: the one hall-of-fame entry that was not
// there when it began. None when the score did not qualify.
std::string entered_name(int32_t game_score, int32_t ratio)
{
    // Score and ratio alone may match an older row too. Such a row is found byte for byte in
    // table_at_start and skipped, so the search goes on to the row this game added.
    for (const HISCORE& now : hall_of_fame) {
        if (now.score != game_score || now.ratio != ratio) continue;
        bool old = std::any_of(table_at_start.begin(), table_at_start.end(), [&](const HISCORE& h) {
            return std::memcmp(&h, &now, sizeof h) == 0;
        });
        if (!old) return hiscore_name(now).data();
    }
    return {};
}

// A copy of the game that ends a game in the same second, with the same
// score and name, chooses the same name: the next of these is tried.
constexpr int kMostCopies = 100;
std::string save_problem;

void say_not_saved(const std::string& path, int error)
{
    save_problem = "Replay not saved: " + write_error_phrase(error);
    notice_post(save_problem);  // where a player without a terminal looks
    std::fprintf(stderr, "zentrok: could not write the replay %s: %s\n", printable(path).c_str(),
                 write_error_text(error).c_str());
}

// Takes the result from the game's globals and the name from the hall of fame, so it must run
// after the name is entered and before another game changes score or lives.
void save_finished_game(REPLAY& r)
{
    r.build = replay_build_identity();
    r.score = score;
    r.lives = lives;
    r.ratio = hit_ratio();
    r.name = entered_name(r.score, r.ratio);
    if (music_enabled) r.flags |= kReplayMusic;
    const std::string folder = replays_folder();
    if (!make_folders(folder)) return say_not_saved(folder, errno);
    for (int copy = 1;; ++copy) {
        const std::string path = folder + "/" + replay_file_name(r, copy);
        const int error = replay_write_file(path, r);
        // Only a name already taken leads to another try. With copies 1 to 99 taken, copy 100 is
        // the last attempt, and EEXIST there is reported like any other write error.
        if (error == EEXIST && copy < kMostCopies) continue;
        if (error != 0) return say_not_saved(path, error);
        break;
    }
    replay_prune(folder);
}

// The replay files of the folder, newest first (the names begin with the date).
std::vector<fs::path> replay_files(const std::string& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code passed, a folder that does not exist yet gives an empty list instead of
    // an exception.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && e.path().extension() == kExtension) files.push_back(e.path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() > b.filename().string();
    });
    return files;
}

// A replay holds no link to its table row, so score, ratio and name together stand in for one.
bool in_hall_of_fame(const REPLAY& r)
{
    return std::any_of(std::begin(hall_of_fame), std::end(hall_of_fame), [&](const HISCORE& h) {
        return h.score == r.score && h.ratio == r.ratio && r.name == hiscore_name(h).data();
    });
}

std::string date_text(uint64_t t, const char* format)
{
    std::time_t when = std::time_t(t);
    std::tm tm{};
    localtime_r(&when, &tm);
    // The formatted text must fit in 31 characters plus the null; the longest format used here
    // gives 16.
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

}  // namespace

int list_replays()
{
    const std::string folder = printable(replays_folder());
    std::vector<fs::path> files = replay_files(replays_folder());
    if (files.empty()) {
        std::printf("No replays in %s\n", folder.c_str());
        return 0;
    }
    std::printf("Replays in %s, newest first:\n", folder.c_str());
    for (const fs::path& p : files) {
        const std::string file = printable(p.filename().string());
        REPLAY r;
        uint32_t frames = 0;
        std::string error = replay_read_header(p.string(), r, frames);
        // An unreadable file is still listed, with its reason, and does not change the exit
        // status.
        if (!error.empty()) {
            std::printf("  %-44s  unreadable: %s\n", file.c_str(), error.c_str());
            continue;
        }
        std::printf("  %-44s  %s  score %d  lives %d  ratio %d %%  %u frames  %s%s\n", file.c_str(),
                    date_text(r.start_time, "%Y-%m-%d %H:%M").c_str(), r.score, r.lives, r.ratio,
                    frames, r.name.empty() ? "(no name)" : printable(r.name).c_str(),
                    (r.flags & kReplayUsedF1) ? "  [F1]" : "");
    }
    return 0;
}

namespace {
int start_playback(std::string path)
{
    if (path == "last") {
        std::vector<fs::path> files = replay_files(replays_folder());
        if (files.empty()) {
            std::fprintf(stderr, "zentrok: no replays in %s\n",
                         printable(replays_folder()).c_str());
            return kBadReplay;
        }
        path = files.front().string();
    }
    REPLAY r;
    std::string error = replay_read_file(path, r);
    if (!error.empty()) {
        std::fprintf(stderr, "zentrok: %s: %s\n", printable(path).c_str(), error.c_str());
        return kBadReplay;
    }
    // A different build is only worth a warning: playback goes ahead, and replay_report tells
    // afterwards whether the pictures differed.
    if (r.build != replay_build_identity())
        std::fprintf(stderr, "zentrok: %s was recorded by %s; this is %s\n",
                     printable(path).c_str(), printable(r.build).c_str(),
                     replay_build_identity().c_str());
    // Set only once the file has been read in full, so a bad replay leaves the run's watching
    // state untouched.
    watching = true;
    watched_path = path;
    watched_without_music = !(r.flags & kReplayMusic);
    replay_play(r, true);
    return -1;
}
}  // namespace

std::string newest_replay()
{
    std::vector<fs::path> files = replay_files(replays_folder());
    return files.empty() ? "" : files.front().string();
}

std::string replays_folder() { return user_data_folder() + "/replays"; }

std::string replay_build_identity() { return "Zentrok " ZENTROK_BUILD_ID; }

// Characters other than ASCII letters, digits and "-" become "_", byte by byte, so a name cannot
// add a path separator. With score 1250, name "A b!", F1 used and copy 2, the part after the date
// is "_score-1250_A_b__F1-2.zkr". The date must stay in front, since replay_files sorts by it.
std::string replay_file_name(const REPLAY& r, int copy)
{
    std::string name;
    for (char c : r.name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-';
        name += plain ? c : '_';
    }
    if (name.empty()) name = "unnamed";
    return date_text(r.start_time, "%Y%m%d-%H%M%S") + "_score-" + std::to_string(r.score) + "_" +
           name + ((r.flags & kReplayUsedF1) ? "_F1" : "") +
           (copy > 1 ? "-" + std::to_string(copy) : "") + kExtension;
}

std::vector<std::string> replay_prune(const std::string& folder)
{
    std::vector<std::string> deleted;
    std::vector<fs::path> files = replay_files(folder);
    // The first 20 files are kept without being opened. With 23 files, indices 20 to 22 are
    // checked, and one stays only if its header reads and its game is in the hall of fame; an
    // unreadable one is deleted. The table in memory decides, so it must be loaded and up to date.
    for (size_t i = kKeptRecent; i < files.size(); ++i) {
        REPLAY r;
        uint32_t frames = 0;
        if (replay_read_header(files[i].string(), r, frames).empty() && in_hall_of_fame(r))
            continue;
        // A file that cannot be removed is passed over and left out of the result; a later prune
        // meets it again.
        std::error_code ec;
        if (fs::remove(files[i], ec)) deleted.push_back(files[i].string());
    }
    return deleted;
}

int start_replays(const std::string& playback)
{
    remove_leftover_writes_in(replays_folder());  // what a killed write left
    if (!playback.empty()) return start_playback(playback);
    // The first callback takes the snapshot that entered_name needs; the second saves the finished
    // game.
    replay_record_games(
        [] { std::copy(std::begin(hall_of_fame), std::end(hall_of_fame), table_at_start.begin()); },
        save_finished_game);
    // The variable's presence alone turns this on, whatever its value.
    replay_record_hashes(std::getenv("ZENTROK_REPLAY_FRAME_HASHES") != nullptr);
    return -1;
}

// Has to run before load_all reads the music setting. A replay recorded with music leaves the
// player's own choice in place.
void replay_adjust_settings()
{
    if (watching && watched_without_music) settings_override(Setting::music, "no");
}

bool replay_watching() { return watching; }

const std::string& replay_save_problem() { return save_problem; }

void replay_report()
{
    if (!watching) return;
    const std::string watched = printable(watched_path);
    std::fprintf(stderr, "zentrok: watched %s: %ld frames, score %d, lives %d, ratio %d %%\n",
                 watched.c_str(), replay_frames_played(), score, lives, hit_ratio());
    // A negative frame number means no difference was found.
    if (replay_first_mismatch() >= 0)
        std::fprintf(stderr, "zentrok: %s: the picture of frame %ld differs from the recording\n",
                     watched.c_str(), replay_first_mismatch());
    if (replay_ran_past_end())
        std::fprintf(stderr, "zentrok: %s: the game went on past the recording's last frame\n",
                     watched.c_str());
}
