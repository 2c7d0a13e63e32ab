#!/usr/bin/env python3
"""The mutation survey: small faults that a player or a stored file would
notice, each planted in turn in a scratch copy of this tree, built, and run
against the fast tier (ctest -L unit). Every fault must make some test fail;
the table it prints names the tests that did.

    tests/mutation_survey.py [--jobs N] [--only NAME...] [--keep]

The scratch copy (the tracked and untracked files of this tree, as they are
now) goes under /tmp and is removed at the end unless --keep. The first
build takes a few minutes; each fault after it, a relink and the tier."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# name, file, the text as it is, the text with the fault, what is noticed
FAULTS = [
    # the game's rules
    ("start-lives", "src/game/game_loop.cpp", "kStartLives = 4;", "kStartLives = 3;",
     "a game starts with three lives, not four"),
    ("hit-depth", "src/game/game_loop.cpp", "kHitDepth = 35;", "kHitDepth = 30;",
     "rockets pass through the ship's lower part"),
    ("cheat-lives", "src/game/game_loop.cpp", "kCheatLives = 255;", "kCheatLives = 99;",
     "F1 gives 99 lives, not 255"),
    ("alien-speed", "src/game/alien.h", "kAlienSpeed = 7;", "kAlienSpeed = 6;",
     "the ship crosses the sky more slowly"),
    ("bomb-chance", "src/game/alien.h", "kBombChance = 20;", "kBombChance = 25;",
     "fewer bombs fall"),
    ("kill-points", "src/game/alien.cpp", "score += 1;", "score += 2;",
     "a kill scores two points"),
    ("base-step", "src/game/base_and_rocket.h", "kBaseStep = 6;", "kBaseStep = 5;",
     "the base moves more slowly"),
    ("rocket-speed", "src/game/base_and_rocket.h", "kRocketSpeed = 10;", "kRocketSpeed = 12;",
     "rockets climb more slowly"),
    ("coin-speed", "src/game/bonuses.cpp", "kCoinSpeed = 3;", "kCoinSpeed = 4;",
     "coins fall faster"),
    ("heal-marks", "src/game/bonuses.h", "kHealScoreStep = 65;", "kHealScoreStep = 60;",
     "the extra lives come at 30, 90, 150, ..."),
    # the hall of fame
    ("equal-scores", "src/hiscore/hiscore.cpp", "!(table[p].score < score)",
     "!(table[p].score <= score)", "an equal score goes above the older one"),
    ("name-zero-byte", "src/hiscore/hiscore.cpp", "n < kHiscoreNameBytes ? n + 1 : n",
     "n < kHiscoreNameBytes ? n : n", "a short name runs on into the older name's letters"),
    ("file-header", "src/hiscore/hiscore.cpp", "kHeader[3] = {'0', '0', '1'};",
     "kHeader[3] = {'0', '0', '2'};", "SCORE.DAT written with another header"),
    ("name-length", "src/rules/name_entry.h", "kNameLength = 13;", "kNameLength = 12;",
     "names of 13 letters are cut to 12"),
    ("table-time", "src/hiscore/hall_of_fame_screen.cpp", "kShowTicks = 150;",
     "kShowTicks = 100;", "the hall of fame takes a key sooner"),
    # the loaders
    ("interlace", "src/loaders/gif_pen.cpp", "pass_first_row = {0, 4, 2, 1};",
     "pass_first_row = {0, 2, 4, 1};", "interlaced pictures come out with rows swapped"),
    ("code-width", "src/loaders/gif_lzw.cpp", "if (d.next_free < 1 << d.code_width) return;",
     "if (d.next_free <= 1 << d.code_width) return;", "pictures decode as noise"),
    # the clock and the waits
    ("pit-rate", "src/rules/timing.h", "kPitHz = 1193181;", "kPitHz = 1230000;",
     "the game runs 3 % fast"),
    ("tick-period", "src/rules/timing.h", "kTickPitTicks = 3200;", "kTickPitTicks = 3300;",
     "the game runs 3 % slow"),
    ("oversleep", "src/platform/sdl/waits.cpp",
     "due = tick_clock_due_ns(tick_count_due(pending_threshold));",
     "due = tick_clock_due_ns(tick_count_due(pending_threshold)) + 3000000;",
     "every frame 3 ms late: the game runs 10 % slow"),
    ("reset-phase", "src/platform/time/tick_count.cpp",
     "origin.store(backend_timer_ticks() - value,", "origin.store(backend_timer_ticks() + 1 - value,",
     "a reset loses a period: every frame a tick longer"),
    ("late-frame-keys", "src/platform/sdl/waits.cpp",
     "    events_take();\n    display_guarded(pads_poll);",
     "    display_guarded(pads_poll);", "after a slow frame the game answers a key a frame late"),
    ("key-wakes-wait", "src/platform/sdl/events.cpp",
     "sleep_until_ns_or_readable(due_ns, display_fd());",
     "sleep_until_ns_or_readable(due_ns, -1);", "a key waits for the frame's end to be read"),
    # the settings
    ("first-line-wins", "src/platform/settings/settings.cpp", "from_file[key] = Entry{value, number};",
     "from_file.emplace(key, Entry{value, number});",
     "a key's later line in the settings file is ignored"),
    ("on-is-not-yes", "src/platform/settings/settings.cpp", '{"yes", "true", "on", "1"}',
     '{"yes", "true", "1"}', "\"fullscreen = on\" is taken as no"),
    # the data-folder search
    ("named-folder", "src/platform/files/data_folder.cpp", "if (!named.empty()) return named;",
     "if (!named.empty() && folder_holds(named, marker)) return named;",
     "--data with a folder that lacks the files silently plays other data"),
    ("case-of-names", "src/platform/files/data_folder.cpp", "if (same_ignoring_case(e->d_name, name)) {",
     "if (std::string(e->d_name) == name) {", "data files named in lower case are not found"),
    ("search-order", "src/platform/files/data_folder.cpp",
     "for (const std::string& dir : {installed, build_tree, current})",
     "for (const std::string& dir : {current, installed, build_tree})",
     "a data folder in the current folder wins over the installed one"),
    # the replays
    ("byte-order", "src/platform/replay/replay_file.cpp", "out.push_back(uint8_t(v >> (8 * i)));",
     "out.push_back(uint8_t(v >> (8 * (bytes - 1 - i))));",
     "replays written big-endian: the stored files no longer read"),
    ("run-lengths", "src/platform/replay/replay_file.cpp", "++runs.back().first;",
     "runs.back().first += 2;", "a recorded game plays back longer than it was"),
    ("fast-speed", "src/platform/replay/replay_session.cpp", "speed = speed == 1 ? 4 : 1;",
     "speed = speed == 1 ? 2 : 1;", "Space plays a replay at 2x, not 4x"),
    ("unseeded-start", "src/platform/random/game_random.cpp",
     "initstate_r(1, tables[current]", "initstate_r(2, tables[current]",
     "every run's games differ from the ones the game's start-up would give"),
    # the player's files
    ("folder-sync", "src/platform/files/file_write.cpp", "sync_folder(target);", "(void)target;",
     "a power cut after a save loses the new SCORE.DAT's name"),
    ("replay-folder-sync", "src/platform/files/file_write.cpp", "if (ok) sync_folder(path);",
     "if (ok) (void)path;", "a power cut after a game loses its replay's name"),
    ("temp-left", "src/platform/files/file_write.cpp", "if (!ok) unlink(temp.c_str());",
     "if (!ok) (void)temp;", "a replay that could not be saved leaves a stray file"),
    # the notices
    ("notice-time", "src/platform/overlay/notices.h", "kNoticeShowNs = 6000000000;",
     "kNoticeShowNs = 600000000;", "a notice is gone before it can be read"),
]

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(argv, **kw):
    return subprocess.run(argv, capture_output=True, text=True, **kw)


def scratch_copy(to):
    files = run(["git", "-C", SOURCE, "ls-files", "-co", "--exclude-standard", "-z"],
                check=True).stdout.split("\0")
    for name in filter(None, files):
        src = os.path.join(SOURCE, name)
        if os.path.isfile(src):
            os.makedirs(os.path.dirname(os.path.join(to, name)), exist_ok=True)
            shutil.copy2(src, os.path.join(to, name))


def build(build_dir, jobs):
    return run(["cmake", "--build", build_dir, "-j", str(jobs)])


def fast_tier(build_dir, jobs):
    """The failing tests' names ([] when all pass). The formatting check is
    left out: a fault that moves a comment's column is no catch of it."""
    out = run(["ctest", "--test-dir", build_dir, "-L", "unit", "-E", "^format\\.", "-j", str(jobs),
               "--timeout", "120"])
    failed = re.findall(r"^\s*\d+ - (\S+) \(", out.stdout, re.M)
    if out.returncode != 0 and not failed:
        failed = ["(ctest: %s)" % out.stdout.strip().splitlines()[-1]]
    return failed


def main():
    args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    args.add_argument("--jobs", type=int, default=8)
    args.add_argument("--only", nargs="*", help="only the faults of these names")
    args.add_argument("--keep", action="store_true", help="keep the scratch copy")
    opts = args.parse_args()
    faults = [f for f in FAULTS if not opts.only or f[0] in opts.only]

    scratch = tempfile.mkdtemp(prefix="zentrok-mutants-")
    build_dir = os.path.join(scratch, "build")
    try:
        scratch_copy(scratch)
        print("scratch copy in", scratch, flush=True)
        if run(["cmake", "-S", scratch, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                "-DZENTROK_TESTS=ON"]).returncode != 0 or build(build_dir, opts.jobs).returncode:
            sys.exit("the scratch copy does not build")
        failing = fast_tier(build_dir, opts.jobs)
        if failing:
            sys.exit("the fast tier fails before any fault: " + " ".join(failing))

        rows = []
        for name, path, before, after, noticed in faults:
            file = os.path.join(scratch, path)
            with open(file) as f:
                original = f.read()
            if original.count(before) != 1:
                sys.exit("%s: %r is not in %s exactly once" % (name, before, path))
            t0 = time.monotonic()
            with open(file, "w") as f:
                f.write(original.replace(before, after))
            built = build(build_dir, opts.jobs)
            if built.returncode:
                # A test's static assertion states the rule; an error in the
                # game's own code is a fault that was not planted right.
                where = sorted(set(re.findall(r"(\S+?):\d+:\d+: error", built.stdout + built.stderr)))
                if not where or any("/tests/" not in w for w in where):
                    sys.exit("%s does not build: %s" % (name, " ".join(where) or built.stderr[-500:]))
                caught = ["(it does not build: %s)" % ", ".join(os.path.relpath(w, scratch)
                                                              for w in where)]
            else:
                caught = fast_tier(build_dir, opts.jobs)
            with open(file, "w") as f:
                f.write(original)
            rows.append((name, path, noticed, caught))
            print("%-16s %-4s %5.0f s  %s" % (name, "ok" if caught else "MISS",
                                             time.monotonic() - t0, " ".join(caught[:4])),
                  flush=True)
        build(build_dir, opts.jobs)
    finally:
        if opts.keep:
            print("kept", scratch)
        else:
            shutil.rmtree(scratch, ignore_errors=True)

    print("\n| fault | file | what is noticed | caught by |\n|---|---|---|---|")
    for name, path, noticed, caught in rows:
        shown = ", ".join("`%s`" % t for t in caught[:3]) + (" and %d more" % (len(caught) - 3)
                                                           if len(caught) > 3 else "")
        print("| %s | %s | %s | %s |" % (name, path, noticed, shown or "**not caught**"))
    missed = [r[0] for r in rows if not r[3]]
    print("\n%d faults, %d caught" % (len(rows), len(rows) - len(missed)))
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
