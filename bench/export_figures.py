#!/usr/bin/env python3
"""Export time and size for a five-minute game: zentrok --verify and
--export to .gif (1x and 2x), .webm and .mp4 (2x), each run alone, with no
desktop (DISPLAY and WAYLAND_DISPLAY unset), one Markdown table.

  bench/export_figures.py BUILD [--minutes M] [--data DIR]

The game is made here: the random start of a recorded fixture, then F1's
255 lives and the base sweeping left and right, firing, for M minutes (5),
a new song each minute and a half, and Esc. Its recorded score is not the
one it comes to (--verify says so: exit 3); the export plays it all the
same. The figures move with the machine's load: mind the load average
printed with them."""

import argparse
import os
import resource
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from clip_files import fnv1a  # noqa: E402

FRAME_S = 10 * 3200 / 1193181  # rules/timing.h
# src/platform/replay/replay_file.h
KEY_WAITING, LEFT, RIGHT, FIRE, END, LIVES, NO_SONG = 1, 2, 4, 8, 16, 32, 128
USED_F1, MUSIC = 1, 4


def random_state(fixture):
    with open(fixture, "rb") as f:
        data = f.read()
    at = 12
    at += 1 + data[at] + 8
    n = struct.unpack("<H", data[at:at + 2])[0]
    return data[at + 2:at + 2 + n]


def long_game(frames, state):
    inputs = []
    for f in range(frames):
        b = KEY_WAITING | FIRE | (RIGHT if (f // 90) % 2 == 0 else LEFT)
        if f == 0:
            b |= LIVES
        if f % 3350 == 0:
            b |= NO_SONG
        if f == frames - 1:
            b = KEY_WAITING | END
        inputs.append(b)
    runs = []
    for b in inputs:
        if runs and runs[-1][1] == b:
            runs[-1][0] += 1
        else:
            runs.append([1, b])
    build = b"Zentrok bench"
    body = (b"ZKREPLAY" + struct.pack("<HH", 1, USED_F1 | MUSIC) + bytes([len(build)]) + build
            + struct.pack("<Q", 0) + struct.pack("<H", len(state)) + state
            + struct.pack("<iii", 0, 255, 0) + bytes([5]) + b"BENCH" + struct.pack("<I", frames)
            + struct.pack("<I", len(runs)) + b"".join(struct.pack("<IB", n, b) for n, b in runs))
    return body + struct.pack("<I", fnv1a(body))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--minutes", type=float, default=5)
    p.add_argument("--data", default=os.path.join(HERE, "..", "data"))
    a = p.parse_args()
    binary = os.path.join(a.build, "zentrok")
    frames = int(a.minutes * 60 / FRAME_S)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    with tempfile.TemporaryDirectory(prefix="zentrok-export-bench-") as tmp:
        env.update(HOME=tmp, XDG_DATA_HOME=os.path.join(tmp, "data"),
                   XDG_CONFIG_HOME=os.path.join(tmp, "config"))
        replay = os.path.join(tmp, "long.zkr")
        fixture = os.path.join(HERE, "..", "tests", "game", "replays", "immortal.zkr")
        with open(replay, "wb") as f:
            f.write(long_game(frames, random_state(fixture)))
        print("load average before: %.2f %.2f %.2f" % os.getloadavg())
        print("\nA game of %d frames (%.1f minutes), %d cores\n" % (frames, a.minutes, os.cpu_count()))
        print("| run | seconds | frames a second | x real time | MB |")
        print("|---|---|---|---|---|")
        runs = [("--verify", None, []), ("--export", "game.gif", []),
                ("--export", "game-2x.gif", ["--export-scale", "2"]),
                ("--export", "game.webm", ["--export-scale", "2"]),
                ("--export", "game.mp4", ["--export-scale", "2"])]
        for option, out, extra in runs:
            args = [binary, "--data", a.data, option, replay] + ([os.path.join(tmp, out)] if out else [])
            start = time.monotonic()
            r = subprocess.run(args + extra, env=env, capture_output=True, text=True)
            took = time.monotonic() - start
            if r.returncode not in (0, 3):
                sys.exit("%s failed (%d): %s" % (" ".join(args), r.returncode, r.stderr))
            size = os.path.getsize(os.path.join(tmp, out)) / 1e6 if out else 0
            print("| %s %s | %.1f | %.0f | %.1f | %s |" % (
                option, " ".join([out or ""] + extra), took, frames / took,
                frames * FRAME_S / took, "%.1f" % size if out else "-"))
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
        print("\nthe largest resident memory of a run: %.0f MB" % peak)
        print("load average after: %.2f %.2f %.2f" % os.getloadavg())


if __name__ == "__main__":
    main()
