// zentrok-export: a recorded game played again with no display, no sound
// card and no clock, faster than real time, on the headless backend.
//
//   zentrok-export [--data DIR] [--set KEY=VALUE]... verify REPLAY
//   zentrok-export [--data DIR] [--set KEY=VALUE]... export REPLAY FILE
//                  [--scale N] [--from SECONDS] [--to SECONDS]
//
// `zentrok --verify` and `zentrok --export` run it, with the data folder and
// the run's settings they chose. Exit status: 0; 1 when the export could
// not be written or the data not loaded; 2 for a bad command line or replay;
// 3 when verify finds that the game did not come to what was recorded.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "export/clip.h"
#include "export/replay_run.h"
#include "platform/console.h"
#include "platform/files/data_folder.h"
#include "platform/files/user_files.h"
#include "platform/settings/settings.h"
#include "shell/startup.h"

namespace {
constexpr int kFailed = 1, kUsage = 2, kMismatch = 3;

// Returns the exit status, so that main can report and leave in one statement.
int usage(const std::string& why)
{
    std::fprintf(stderr,
                 "zentrok-export: %s\n"
                 "Usage: zentrok-export [--data DIR] [--set KEY=VALUE]... verify REPLAY\n"
                 "       zentrok-export [--data DIR] [--set KEY=VALUE]... export REPLAY FILE\n"
                 "                      [--scale N] [--from SECONDS] [--to SECONDS]\n",
                 why.c_str());
    return kUsage;
}

// Takes text only if all of it is a number: "5s" and "" fail, and so do "nan" and "inf" by the
// comparisons. Refusing negatives keeps -1 free as the mark for "to the end" in to_seconds, and
// the upper bound keeps a later cast to int in range. out is written even when the result is
// false.
bool number(const char* text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == 0 && out >= 0 && out < 1e9;
}

// Plays the whole replay with no callback, prints what the game came to, and prints the recorded
// figures as well only when the two differ.
int verify(const REPLAY& r, const std::string& path)
{
    const ReplayRun run = play_replay(r, nullptr);
    std::printf("%s: %ld frames, score %d, lives %d, ratio %d %%\n", printable(path).c_str(),
                run.frames, run.score, run.lives, run.ratio);
    if (replay_run_matches(r, run)) {
        std::printf("matches the recording\n");
        return 0;
    }
    std::printf("differs from the recording: %u frames, score %d, lives %d, ratio %d %%\n",
                unsigned(r.inputs.size()), r.score, r.lives, r.ratio);
    // Negative when no picture was found to differ; the score, lives or length can still be what
    // failed.
    if (run.first_mismatch >= 0)
        std::printf("the picture of frame %ld differs first\n", run.first_mismatch);
    if (run.ran_past_end) std::printf("the game went on past the recording's last frame\n");
    return kMismatch;
}
}  // namespace

int main(int argc, char** argv)
{
    std::string data, command;
    std::vector<std::string> operands;
    ClipOptions clip;
    std::vector<std::pair<std::string, std::string>> settings;
    bool options_over = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options_over || arg == "--") {
            // After "--" nothing is read as an option: the first word fills the command if there
            // is none yet, the others become operands. So "-- verify --odd" verifies a replay
            // named "--odd", and a second "--" is itself an operand.
            if (options_over) (command.empty() ? command : operands.emplace_back()) = arg;
            options_over = true;
            continue;
        }
        // An option that comes last has no value, passes the branches below and ends in the
        // "missing value" message.
        const bool has_value = i + 1 < argc;
        double n = 0;
        if (arg == "--data" && has_value) {
            data = argv[++i];
        } else if (arg == "--set" && has_value) {
            const std::string kv = argv[++i];
            // Splits at the first equals sign, so "a=b=c" gives the key "a" and the value "b=c".
            const size_t eq = kv.find('=');
            if (eq == std::string::npos) return usage("--set takes KEY=VALUE");
            settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else if (arg == "--scale" && has_value) {
            // The comparison with int(n) refuses fractions: 2.5 becomes 2 and differs.
            if (!number(argv[++i], n) || n < 1 || n > kClipMaxScale || n != int(n))
                return usage("--scale takes a whole number from 1 to " +
                             std::to_string(kClipMaxScale));
            clip.scale = int(n);
        } else if ((arg == "--from" || arg == "--to") && has_value) {
            if (!number(argv[++i], n)) return usage(arg + " takes a number of seconds");
            (arg == "--from" ? clip.from_seconds : clip.to_seconds) = n;
        } else if (arg.rfind("--", 0) == 0) {
            return usage("unknown option or missing value: " + arg);
        } else if (command.empty()) {
            command = arg;
        } else {
            operands.push_back(arg);
        }
    }
    const bool exporting = command == "export";
    // The clip's options are accepted with verify too, where they have no effect on the playing.
    if (!(command == "verify" && operands.size() == 1) && !(exporting && operands.size() == 2))
        return usage("say verify REPLAY or export REPLAY FILE");
    // An unset --to is negative and passes; equal times are refused, as the end is exclusive.
    if (clip.to_seconds >= 0 && clip.to_seconds <= clip.from_seconds)
        return usage("--to must come after --from");

    REPLAY r;
    // The replay is read before any settings or data are loaded, so a bad one ends the run early
    // with the status of a bad command line.
    const std::string error = replay_read_file(operands[0], r);
    if (!error.empty()) {
        std::fprintf(stderr, "zentrok-export: %s: %s\n", printable(operands[0]).c_str(),
                     error.c_str());
        return kUsage;
    }
    std::string why;
    if (exporting) {
        clip.path = operands[1];
        // The name is judged here so that a wrong ending is reported before the game is set up and
        // played.
        why = clip_check(clip);
        if (!why.empty()) {
            std::fprintf(stderr, "zentrok-export: %s\n", why.c_str());
            return kUsage;
        }
    }
    // The settings file comes first, then the --set pairs in the order given, all before
    // replay_run_setup.
    settings_load(settings_file_path());
    for (const auto& [key, value] : settings) settings_override(key, value);
    // An empty --data counts as none given, and the folder is then looked up by the first of the
    // game's data files.
    why = replay_run_setup(data.empty() ? locate_data_folder("", kDataFiles[0]) : data, r);
    if (!why.empty()) {
        std::fprintf(stderr, "zentrok-export: %s\n", why.c_str());
        return kFailed;
    }
    if (!exporting) return verify(r, operands[0]);
    why = clip_export(r, clip);
    if (!why.empty()) {
        std::fprintf(stderr, "zentrok-export: %s\n", printable(why).c_str());
        return kFailed;
    }
    return 0;
}
