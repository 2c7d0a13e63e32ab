"""The CPU runs of the player's-figures benchmark: the reference and each
game on X servers of their own, at the same window size, all at once."""

import subprocess
import sys
import time

from figures_runs import (Run, SETTLE, cpu_seconds, load, memory_mb, median, pct, wakeups)
from xprobe import frames


def cases(quick):
    windowed = [1, 3] if quick else list(range(1, 9))
    full = [(3840, 2160)] if quick else [(1920, 1080), (3840, 2160)]
    out = []
    for s in windowed:
        out.append(("%dx" % s, "%dx%dx24" % (320 * s + 200, 200 * s + 200), ["--scale", str(s)],
                    [str(320 * s), str(200 * s)]))
    for w, h in full:
        out.append(("fullscreen %dx%d" % (w, h), "%dx%dx24" % (w, h), ["--fullscreen"],
                    [str(w), str(h)]))
    # The picture filled (no whole scale: our scaler, its edges blended)
    # beside the largest whole scale, 4:3 on 1920x1080: 1440x1080 and 1280x960.
    for scaling in () if quick else ("integer", "fill"):
        out.append(("fullscreen 1920x1080, 4:3, scaling = %s" % scaling, "1920x1080x24",
                    ["--fullscreen", "--aspect", "--scaling", scaling], ["1920", "1080"]))
    return out


class Sample:
    """CPU seconds of a program and of its X server, and its wake-ups."""

    def __init__(self, run):
        self.run = run
        self.t = time.monotonic()
        self.cpu = cpu_seconds(run.proc.pid)
        self.server = cpu_seconds(run.xs.procs[0].pid)
        self.wake = wakeups(run.proc.pid)

    def since(self, before):
        dt = self.t - before.t
        return (100 * (self.cpu - before.cpu) / dt, 100 * (self.server - before.server) / dt,
                (self.wake - before.wake) / dt)


def measure(runs, seconds):
    before = [Sample(r) for r in runs]
    time.sleep(seconds)
    after = [Sample(r) for r in runs]
    return [a.since(b) for a, b in zip(after, before)]


def one_case(games, tools, size, game_args, ref_args, sound, seconds):
    ref = Run(size, [tools.reference] + ref_args)
    runs = {n: Run(size, list(game_args), g, sound, tools.damage_log) for n, g in games.items()}
    try:
        ref.window("^Reference$", activate=False)
        for n in list(runs):
            if runs[n].window() is None:  # a build without this case's options
                runs.pop(n).end()
        time.sleep(SETTLE)
        order = [ref] + list(runs.values())
        menu = measure(order, seconds)
        menu_mb = {n: memory_mb(r.proc.pid) for n, r in runs.items()}
        for r in runs.values():
            r.xs.key("Return")
        time.sleep(SETTLE)
        for r in runs.values():
            r.xs.key("F1")  # 255 lives: the game lasts while it is measured
        time.sleep(0.5)
        start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        game = measure(order, seconds)
        stop = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        alive = {n: r.proc.poll() is None for n, r in runs.items()}
        pacing = {}
        for n, r in runs.items():
            f = [t for t in frames(r.log) if start <= t <= stop]
            pacing[n] = [(b - a) / 1e6 for a, b in zip(f, f[1:])]
    finally:
        for r in [ref] + list(runs.values()):
            r.end()
    names = list(runs)
    return ({"menu": dict(zip(["reference"] + names, menu)),
             "game": dict(zip(["reference"] + names, game))}, menu_mb, alive, pacing)


def cell(share, ref):
    game, server, wake = share
    rgame, rserver, _ = ref
    return "%.2f %% (%.2fx); +X %.2f %% (%.2fx)" % (game, game / rgame if rgame else 0,
                                                 game + server,
                                                 (game + server) / (rgame + rserver)
                                                 if rgame + rserver else 0)


def cpu(games, tools, quick):
    seconds = 4 if quick else 8
    rows = []
    pacing_rows = []
    for sound in ([False] if quick else [False, True]):
        what = "sound" if sound else "no sound"
        for label, size, game_args, ref_args in cases(quick):
            try:
                shares, mb, alive, pacing = one_case(games, tools, size, game_args, ref_args,
                                                     sound, seconds)
            except (AssertionError, OSError, subprocess.SubprocessError) as e:
                # One case that could not run leaves the others' figures.
                rows.append(("(CPU, %s, %s: not measured: %s)" % (label, what, e), {}))
                print("not measured: %s, %s: %s" % (label, what, e), file=sys.stderr)
                continue
            print("measured: %s, %s (load %s)" % (label, what, load()), file=sys.stderr)
            for screen in ("menu", "game"):
                s = shares[screen]
                ref = s["reference"]
                row = {n: cell(s[n], ref) if n in s else "n/a" for n in games}
                row["reference"] = "%.2f %%; +X %.2f %%" % (ref[0], ref[0] + ref[1])
                rows.append(("CPU %s, %s, %s: game (x reference); game + its X server (x the "
                             "reference's)" % (screen, label, what), row))
                rows.append(("wake-ups a second, %s, %s, %s" % (screen, label, what),
                             {n: "%.1f" % s[n][2] for n in games if n in s}))
            rows.append(("memory in the menu, %s, %s, MB" % (label, what),
                         {n: "%.1f" % mb[n] for n in games if n in mb}))
            if not all(alive.values()):
                rows.append(("(a game ended during the measure: %s)" % label, {}))
            if label == "3x":
                pacing_rows.append((
                    "frame period on the server (XDamage), a game at 3x, %s, ms: mean, sd, p99, "
                    "max" % what,
                    {n: "%.3f, %.3f, %.2f, %.2f" % (sum(p) / len(p), statistics_sd(p),
                                                    pct(p, 0.99), max(p)) if p else "none"
                     for n, p in pacing.items()}))
    return rows + pacing_rows


def statistics_sd(v):
    m = sum(v) / len(v)
    return (sum((x - m) ** 2 for x in v) / len(v)) ** 0.5
