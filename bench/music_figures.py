#!/usr/bin/env python3
"""The music's cost with each synthesiser of music_synth (digmid, gm, fm), on
the real program under Xvfb, the three side by side in the same seconds:

  start-up   exec to the first non-black picture on the X server, with sound
             (and, for comparison, without a sound card), and the peak memory
             then: the player's-figures measure (figures_runs.startup);
  CPU        the game's share of a core at 3x in a game kept alive with F1
             and given another song with F2 now and then, so that all five
             songs have played (and their instruments loaded) before it is
             measured; the three games at once, each on an X server of its
             own, the sound going to a file through SDL's disk driver;
  memory     the peak resident memory (VmHWM) at the end of that game.

  bench/music_figures.py BUILD [--rounds N] [--seconds S]

BUILD is a build folder of this tree (its zentrok and bench programs). Other
load on the machine moves the absolute figures: compare the columns of one
run, and mind the load average printed with it."""

import argparse
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, HERE)
import figures_runs as runs  # noqa: E402
from figures_cpu import measure  # noqa: E402

SYNTHS = ("digmid", "gm", "fm")
SONG_CHANGES = 8  # F2 presses before the measure: every song has started, most likely
SIZE_3X = "%dx%dx24" % (320 * 3 + 200, 200 * 3 + 200)


def game_cpu(games, seconds):
    """One round: each game at 3x with music, all at once. Returns {synth:
    (CPU %, peak MB, still alive)}."""
    live = {s: runs.Run(SIZE_3X, ["--scale", "3"], g, sound=True) for s, g in games.items()}
    try:
        for r in live.values():
            r.window()
        time.sleep(runs.SETTLE)
        for r in live.values():
            r.xs.key("Return")
        time.sleep(runs.SETTLE)
        for r in live.values():
            r.xs.key("F1")  # 255 lives: the game lasts while it is measured
        for _ in range(SONG_CHANGES):
            for r in live.values():
                r.xs.key("F2")
            time.sleep(0.5)
        shares = measure(list(live.values()), seconds)
        return {s: (share[0], runs.memory_mb(r.proc.pid, "VmHWM"), r.proc.poll() is None)
                for (s, r), share in zip(live.items(), shares)}
    finally:
        for r in live.values():
            r.end()


def spread(v, fmt="%.2f"):
    return (fmt + " (" + fmt + "-" + fmt + ")") % (statistics.median(v), min(v), max(v))


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    a.add_argument("build")
    a.add_argument("--rounds", type=int, default=3)
    a.add_argument("--seconds", type=float, default=20)
    a.add_argument("--startups", type=int, default=9)
    args = a.parse_args()
    build = os.path.abspath(args.build)
    data = os.path.abspath(os.path.join(HERE, "..", "data"))
    games = {s: (os.path.join(build, "zentrok"), data, ["--music-synth", s]) for s in SYNTHS}
    tools = runs.Tools(build)
    print("load average before: %s" % runs.load(), file=sys.stderr)
    rows = runs.startup(games, tools, args.startups)
    cpu = {s: [] for s in SYNTHS}
    peak = {s: [] for s in SYNTHS}
    ended = set()
    for _ in range(args.rounds):
        for s, (c, mb, alive) in game_cpu(games, args.seconds).items():
            cpu[s].append(c)
            peak[s].append(mb)
            if not alive:
                ended.add(s)
    base = statistics.median(cpu["digmid"])
    rows.append(("CPU of a game with music at 3x, %% of a core (median, min-max of %d rounds of "
                 "%.0f s)" % (args.rounds, args.seconds), {s: spread(cpu[s]) for s in SYNTHS}))
    rows.append(("  above digmid's, percentage points (medians)",
                 {s: "%+.2f" % (statistics.median(cpu[s]) - base) for s in SYNTHS}))
    rows.append(("peak memory of that game (VmHWM), MB", {s: spread(peak[s], "%.1f") for s in SYNTHS}))
    if ended:
        rows.append(("(a game ended during the measure: %s)" % ", ".join(sorted(ended)), {}))
    runs.print_table(rows, SYNTHS)


if __name__ == "__main__":
    main()
