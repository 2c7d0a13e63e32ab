#!/usr/bin/env python3
"""The window's cost: the real binary under Xvfb, the whole process's CPU
share (utime + stime over MEASURE seconds) in the title menu and in a game at
1x to 4x, beside a bare Allegro X11 program that only sleeps 26.82 ms a
frame, all in one run; then fullscreen on a 1920x1080 desktop with the 4:3
aspect, the picture at the largest whole scale (scaling = integer, 1280x960)
beside the picture filled (scaling = fill, 1440x1080), the game's share and
the X server's. Each figure is measured ROUNDS times; the table shows
the median and the spread. Other load on the machine disturbs the figures:
run it on a quiet machine, under nice if you must.

  python3 bench/window_cpu.py build/zentrok build/bench/reference_sleeper data
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import xsession  # noqa: E402
from xsession import GameFolder, XSession, game_env  # noqa: E402

MEASURE = float(os.environ.get("MEASURE", "10"))
ROUNDS = int(os.environ.get("ROUNDS", "3"))
# Desktops on which the window's default scale (the largest that fits with
# its frame) is 1, 2, 3 and 4.
DESKTOPS = {1: "640x480x24", 2: "800x600x24", 3: "1024x768x24", 4: "1400x1100x24"}
HZ = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / HZ  # utime, stime


def share(pid, seconds=MEASURE):
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    c1, t1 = cpu_seconds(pid), time.monotonic()
    return 100.0 * (c1 - c0) / (t1 - t0)


def zentrok(binary, scale):
    """Menu and game shares at one scale, in one X server."""
    with XSession(DESKTOPS[scale]) as xs, GameFolder() as folder:
        proc = subprocess.Popen([binary], cwd=folder, env=game_env(xs.env, folder),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            xs.wait_for(lambda: xs.windows() != [], 30)
            (window,) = xs.windows()
            w, h = xs.geometry(window)
            assert w == 320 * scale, (w, h)
            xs.run(["xdotool", "windowactivate", "--sync", str(window)])
            time.sleep(2)  # the fade-in is over
            menu = share(proc.pid)
            xs.key("Return")
            time.sleep(1.5)  # the fades between menu and game are over
            game = share(proc.pid)
        finally:
            proc.kill()
            proc.wait()
    return menu, game


def fullscreen(binary, scaling):
    """Game and X server shares in a game, fullscreen on 1920x1080 (F1 keeps
    the game alive)."""
    with XSession("1920x1080x24") as xs, GameFolder() as folder:
        proc = subprocess.Popen([binary, "--fullscreen", "--aspect", "--scaling", scaling],
                                cwd=folder, env=game_env(xs.env, folder),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            xs.wait_for(lambda: xs.windows() != [], 30)
            (window,) = xs.windows()
            xs.wait_for(lambda: xs.geometry(window) == (1920, 1080), 30)
            xs.run(["xdotool", "windowactivate", "--sync", str(window)])
            time.sleep(2)
            xs.key("Return")
            time.sleep(1.5)
            xs.key("F1")
            server = xs.procs[0].pid
            c0, s0, t0 = cpu_seconds(proc.pid), cpu_seconds(server), time.monotonic()
            time.sleep(MEASURE)
            c1, s1, t1 = cpu_seconds(proc.pid), cpu_seconds(server), time.monotonic()
        finally:
            proc.kill()
            proc.wait()
    return 100.0 * (c1 - c0) / (t1 - t0), 100.0 * (s1 - s0) / (t1 - t0)


def reference(binary):
    with XSession(DESKTOPS[3]) as xs:
        proc = subprocess.Popen([binary], env=xs.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            xs.wait_for(lambda: xs.windows("^Reference$") != [], 30)
            time.sleep(1)
            return share(proc.pid)
        finally:
            proc.kill()
            proc.wait()


def cell(values):
    return "%.2f (%.2f-%.2f)" % (statistics.median(values), min(values), max(values))


def main():
    binary, ref, data = (os.path.abspath(a) for a in sys.argv[1:4])
    xsession.DATA_DIR = os.path.abspath(data)
    rows = {s: ([], []) for s in DESKTOPS}
    refs = []
    scalings = {"integer": ([], []), "fill": ([], [])}
    for _ in range(ROUNDS):
        refs.append(reference(ref))
        for s in DESKTOPS:
            menu, game = zentrok(binary, s)
            rows[s][0].append(menu)
            rows[s][1].append(game)
        for scaling, (games, servers) in scalings.items():
            game, server = fullscreen(binary, scaling)
            games.append(game)
            servers.append(server)
    print("CPU share of one core, %% (median, min-max of %d rounds of %.0f s)" % (ROUNDS, MEASURE))
    print("| scale | title menu | game |")
    print("|---|---|---|")
    for s in DESKTOPS:
        print("| %dx | %s | %s |" % (s, cell(rows[s][0]), cell(rows[s][1])))
    print("| reference (sleeps 26.82 ms a frame) | %s | |" % cell(refs))
    print()
    print("Fullscreen 1920x1080, 4:3, in a game: CPU share of one core, %")
    print("| scaling | picture | game | X server |")
    print("|---|---|---|---|")
    for scaling, size in (("integer", "1280x960"), ("fill", "1440x1080")):
        games, servers = scalings[scaling]
        print("| %s | %s | %s | %s |" % (scaling, size, cell(games), cell(servers)))


if __name__ == "__main__":
    main()
