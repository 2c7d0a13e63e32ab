#!/usr/bin/env python3
"""The music's cost with each synthesiser of music_synth (digmid, gm, fm): the
real binary under Xvfb at 3x, in a game kept alive with F1 and given another
song with F2 now and then, so that all five play. For each choice, in the
same run and in turn (ROUNDS rounds): the whole process's CPU share (utime +
stime over MEASURE seconds of the game, after every song has started once)
and its peak resident memory (VmHWM) by the end. The sound goes to a file
through ALSA's file device, as in the tests. Other load on the machine
disturbs the figures: compare the choices with each other, in one run.

  python3 bench/music_cpu.py build/zentrok data
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import xsession  # noqa: E402
from window_cpu import DESKTOPS, cell, share  # noqa: E402
from xsession import GameFolder, XSession, game_env  # noqa: E402

MEASURE = float(os.environ.get("MEASURE", "20"))
ROUNDS = int(os.environ.get("ROUNDS", "3"))
SYNTHS = ("digmid", "gm", "fm")
SONG_CHANGES = 8  # F2 presses before measuring: every song has started, most likely


def peak_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def game(binary, synth):
    with XSession(DESKTOPS[3]) as xs, GameFolder() as folder, tempfile.TemporaryDirectory() as home:
        with open(os.path.join(home, ".allegrorc"), "w") as f:
            f.write("[sound]\nalsa_device = file:FILE=%s,FORMAT=raw\nalsa_fragsize = 441\n"
                    % os.path.join(home, "capture.raw"))
        proc = subprocess.Popen([binary, "--music-synth", synth], cwd=folder,
                                env=game_env(xs.env, folder, HOME=home),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            xs.wait_for(lambda: xs.windows() != [], 30)
            (window,) = xs.windows()
            xs.run(["xdotool", "windowactivate", "--sync", str(window)])
            time.sleep(2)  # the fade-in is over
            xs.key("Return")
            time.sleep(1.5)  # the fades between menu and game are over
            xs.key("F1")  # 255 lives: the game goes on
            for _ in range(SONG_CHANGES):
                xs.key("F2")
                time.sleep(0.5)
            cpu = share(proc.pid, MEASURE)
            return cpu, peak_mb(proc.pid)
        finally:
            proc.kill()
            proc.wait()


def main():
    binary, data = (os.path.abspath(a) for a in sys.argv[1:3])
    xsession.DATA_DIR = data
    cpu = {s: [] for s in SYNTHS}
    rss = {s: [] for s in SYNTHS}
    for _ in range(ROUNDS):
        for s in SYNTHS:
            c, m = game(binary, s)
            cpu[s].append(c)
            rss[s].append(m)
    base = statistics.median(cpu["digmid"])
    print("A game with music at 3x: CPU share of one core, %% (median, min-max of %d rounds of "
          "%.0f s), and peak RSS" % (ROUNDS, MEASURE))
    print("| music_synth | CPU | above digmid | peak RSS MB |")
    print("|---|---|---|---|")
    for s in SYNTHS:
        print("| %s | %s | %+.2f | %s |" % (s, cell(cpu[s]), statistics.median(cpu[s]) - base,
                                          cell(rss[s])))


if __name__ == "__main__":
    main()
