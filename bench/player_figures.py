#!/usr/bin/env python3
"""The player's figures, measured on the real program under Xvfb, for this
build and (with --landed) another one side by side in the same seconds:

  start-up   exec to the first non-black picture on the X server (its own
             framebuffer), with and without sound, and the peak memory then;
  CPU        the game's and its X server's share of a core beside the bare
             sleeping reference (bench/reference_sleeper.c) at the same
             window size, all three at once, each on an X server of its own,
             in the title menu and in a game kept alive with F1, at 1x-8x
             and fullscreen 1920x1080 and 3840x2160, with and without sound
             (SDL's disk driver, 1024-frame periods); the process's wake-ups and memory;
  pacing     the period of the game's own picture calls in a game (an
             LD_PRELOAD log of XShmPutImage, XPutImage, XRenderComposite);
  latency    key to picture: XTest presses, the server's pixels polled every
             0.25 ms, in a game (Left and Right move the base) and on the
             menu (Down and Up move the selection), beside the floor the
             frame loop allows for the same presses (the first frame after
             the press in a game, the second on the menu).

  bench/player_figures.py BUILD [--landed ZENTROK DATA] [--quick]

BUILD is a build folder of this tree (its zentrok, data and bench programs).
HACKING.md says how to read the table. Other load on the machine moves the
absolute figures: compare the columns of one run, and mind the load average
printed with it."""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, HERE)
import figures_runs as runs  # noqa: E402
from figures_cpu import cpu  # noqa: E402
from figures_latency import latency  # noqa: E402


def parse():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    a.add_argument("build")
    a.add_argument("--landed", nargs=2, metavar=("ZENTROK", "DATA"))
    a.add_argument("--quick", action="store_true", help="fewer cases, shorter measures")
    a.add_argument("--only", help="startup,cpu,latency (default all)")
    return a.parse_args()


def main():
    args = parse()
    build = os.path.abspath(args.build)
    src = os.path.join(HERE, "..")
    games = {"this build": (os.path.join(build, "zentrok"), os.path.abspath(os.path.join(src, "data")))}
    if args.landed:
        games = {"landed": tuple(os.path.abspath(p) for p in args.landed), **games}
    tools = runs.Tools(build)
    only = set((args.only or "startup,cpu,latency").split(","))
    rows = []
    print("load average before: %s" % runs.load(), file=sys.stderr)
    if "startup" in only:
        rows += runs.startup(games, tools, 3 if args.quick else 9)
    if "cpu" in only:
        rows += cpu(games, tools, args.quick)
    if "latency" in only:
        rows += latency(games, tools, 20 if args.quick else 60)
    names = list(games) + ["reference"]
    runs.print_table(rows, names)


if __name__ == "__main__":
    main()
