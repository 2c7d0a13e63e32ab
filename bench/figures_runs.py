"""The runs of the player's-figures benchmark (player_figures.py): each
returns table rows, (figure, {game name: cell})."""

import json
import os
import random
import statistics
import subprocess
import tempfile
import time

import xsession
from xsession import XSession, GameFolder, allegro_config, game_env
from xprobe import Framebuffer, Keyboard, frames, longest_run, monotonic_ns

SETTLE = 2.5  # the fades between screens are over


def load():
    return " ".join(open("/proc/loadavg").read().split()[:3])


def print_table(rows, names):
    """The rows (figure, {name: cell}) as one Markdown table, a column a name,
    and the load average after them."""
    print("| figure | %s |" % " | ".join(names))
    print("|---|%s" % ("---|" * len(names)))
    for figure, cells in rows:
        print("| %s | %s |" % (figure, " | ".join(cells.get(n, "") for n in names)))
    print("\nload average after: %s" % load())


class Tools:
    def __init__(self, build):
        self.build = build
        self.reference = os.path.join(build, "bench", "reference_sleeper")
        self.shim = os.path.join(build, "bench", "libpicture_calls.so")
        out = subprocess.run([os.path.join(build, "bench", "figures_constants")],
                             capture_output=True, check=True, text=True).stdout
        self.k = json.loads(out)
        os.environ["ZENTROK_BUILD_DIR"] = build


class Run:
    """One program on an X server of its own, its output in files."""

    def __init__(self, size, argv, game=None, sound=False, shim=None, wm=True, fbdir=False):
        self.dir = tempfile.mkdtemp(prefix="zentrok-figures-")
        self.fbdir = os.path.join(self.dir, "fb")
        os.mkdir(self.fbdir)
        extra = ["-fbdir", self.fbdir, "-br"] if fbdir else []
        self.xs = XSession(size, window_manager=wm, server_args=extra).__enter__()
        self.log = os.path.join(self.dir, "pictures.log")
        env = dict(self.xs.env)
        self.folder = None
        if game:
            # (binary, data) or (binary, data, options it is always given)
            binary, data, *always = game
            xsession.DATA_DIR = data
            self.folder_ctx = GameFolder()
            self.folder = self.folder_ctx.__enter__()
            home = os.path.join(self.dir, "home")
            os.mkdir(home)
            capture = os.path.join(self.dir, "sound.raw")
            if sound:
                allegro_config(home, capture=capture)
            else:
                allegro_config(home, no_device=True)
            # A build from before the sound went through SDL reads the same
            # from the library's ALSA options, which a later one ignores.
            with open(os.path.join(home, ".allegrorc"), "a") as f:
                f.write("alsa_device = file:FILE=%s,FORMAT=raw\nalsa_fragsize = 441\n" % capture
                        if sound else "digi_card = ALSA\nalsa_device = nosuchpcm\n")
            env = game_env(self.xs.env, self.folder, HOME=home, ZENTROK_PICTURE_LOG=self.log)
            if shim:
                env["LD_PRELOAD"] = shim
            argv = [binary] + (list(always[0]) if always else []) + argv
        self.started = monotonic_ns()
        with open(os.path.join(self.dir, "out"), "wb") as o, open(os.path.join(self.dir, "err"), "wb") as e:
            self.proc = subprocess.Popen(argv, cwd=self.folder, env=env, stdin=subprocess.DEVNULL,
                                         stdout=o, stderr=e)

    def window(self, name="^Zentrok$", activate=True):
        """The program's window; None when it ended first (an option it lacks)."""
        self.xs.wait_for(lambda: self.xs.windows(name) != [] or self.proc.poll() is not None, 60)
        if self.proc.poll() is not None:
            return None
        assert self.xs.windows(name) != [], "no window %s after 60 s on a %s screen" % (
            name, self.xs.size)
        (w,) = self.xs.windows(name)
        if activate:
            self.xs.run(["xdotool", "windowactivate", "--sync", str(w)])
        return w

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        if self.folder:
            self.folder_ctx.__exit__(None, None, None)
        self.xs.__exit__(None, None, None)


def cpu_seconds(pid):
    """The CPU time of every thread of a process, to the nanosecond
    (schedstat: /proc/PID/stat counts in 10 ms clock ticks)."""
    ns = 0
    for t in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, t)) as f:
                ns += int(f.read().split()[0])
        except OSError:
            pass
    return ns / 1e9


def wakeups(pid):
    n = 0
    for t in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, t)) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt", "nonvoluntary_ctxt")):
                        n += int(line.split()[1])
        except OSError:
            pass
    return n


def memory_mb(pid, field="VmRSS"):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field):
                return int(line.split()[1]) / 1024.0
    return 0.0


def median(v):
    return statistics.median(v) if v else float("nan")


def pct(v, q):
    v = sorted(v)
    return v[min(len(v) - 1, int(q * len(v)))] if v else float("nan")


# ---- start-up ---------------------------------------------------------------------------
def startup(games, tools, n):
    res = {(g, s): ([], [], []) for g in games for s in (False, True)}
    # ms, exec to the first picture call, peak memory
    for _ in range(n):
        for sound in (False, True):
            for name, game in games.items():
                r = Run("1024x768x24", [], game, sound, tools.shim, wm=False, fbdir=True)
                fb = Framebuffer(r.fbdir)
                shown = None
                end = time.monotonic() + 30
                while time.monotonic() < end and r.proc.poll() is None:
                    if fb.anything_shown():
                        shown = monotonic_ns()
                        break
                    time.sleep(0.00025)
                if shown:
                    first = frames(r.log)
                    ms, first_ms, mb = res[(name, sound)]
                    ms.append((shown - r.started) / 1e6)
                    if first:
                        first_ms.append((first[0] - r.started) / 1e6)
                    mb.append(memory_mb(r.proc.pid, "VmHWM"))
                fb.close()
                r.end()
    rows = []
    for sound in (False, True):
        what = "with sound" if sound else "no sound card"
        rows.append(("start-up, %s: exec to the first non-black picture on the server, ms "
                     "(median, min-max of %d)" % (what, n),
                     {g: "%.1f (%.1f-%.1f)" % (median(res[(g, sound)][0]), min(res[(g, sound)][0]),
                                                max(res[(g, sound)][0]))
                      for g in games if res[(g, sound)][0]}))
        rows.append(("start-up, %s: of that, the game's required waits, ms: the fade-in's "
                     "first step, and what is left of the menu's first frame" % what,
                     {g: "%.1f + 0 to %.1f" % (tools.k["retrace_ns"] / 1e6,
                                               1e3 * tools.k["menu_frame_ticks"] / tools.k["tick_hz"])
                      for g in games}))
        rows.append(("start-up, %s: peak memory by the first picture, MB" % what,
                     {g: "%.1f" % median(res[(g, sound)][2]) for g in games if res[(g, sound)][2]}))
    return rows
