"""Key to picture on the player's-figures benchmark: XTest presses and the
server's own pixels polled every 0.25 ms, the games side by side (one trial
on each in turn), and the floor the frame loop allows for each press."""

import random
import time

import xsession
from figures_runs import Run, SETTLE, median, pct
from xprobe import Framebuffer, Keyboard, frames, longest_run, monotonic_ns

POLL = 0.00025
GIVE_UP_NS = 500 * 1000000


class Screen:
    """A game's window read in game pixels from the server's framebuffer."""

    def __init__(self, run, window):
        geo = run.xs.run(["xdotool", "getwindowgeometry", "--shell", str(window)]).stdout
        v = dict(line.split("=", 1) for line in geo.split())
        self.x, self.y, self.w = int(v["X"]), int(v["Y"]), int(v["WIDTH"])
        self.s = self.w // 320
        self.fb = Framebuffer(run.fbdir)
        assert self.x >= 0 and self.y >= 0 and self.x + self.w <= self.fb.width and \
            self.y + int(v["HEIGHT"]) <= self.fb.height, "the window is not wholly on the screen"

    def row(self, gy):
        """Game row gy, one screen pixel per game pixel."""
        sy = self.y + gy * self.s + self.s // 2
        raw = self.fb.row(sy, self.x, self.x + self.w)
        return b"".join(raw[4 * (x * self.s + self.s // 2):4 * (x * self.s + self.s // 2) + 4]
                        for x in range(320))

    def has(self, bgr, y0, y1):
        return any(bgr in self.row(y) for y in range(y0, y1))


class Trial:
    def __init__(self, run, screen, keys):
        self.run, self.screen, self.keys = run, screen, keys
        self.presses, self.latencies = [], []


def wait_until(test):
    t0 = monotonic_ns()
    while monotonic_ns() - t0 < GIVE_UP_NS:
        if test():
            return monotonic_ns()
        time.sleep(POLL)
    return None


def press_until(t, keysym, test):
    """Presses keysym, polls until test() holds, releases it; the latency (ns)."""
    pressed = t.keys.send(keysym, True)
    seen = wait_until(test)
    t.keys.send(keysym, False)
    if seen:
        t.presses.append(pressed)
        t.latencies.append(seen - pressed)
    time.sleep(random.uniform(0.04, 0.09))


def menu_trial(t, k, bgr, state):
    """Moves the selection between the first two rows, as the screen shows
    it now (a press the game missed leaves the state of the trials alone)."""
    ys = k["menu_text_y"]
    bands = [(y, y + 24) for y in ys[:2]]
    shown = [t.screen.has(bgr, *b) for b in bands]
    if shown.count(True) != 1:  # between two pictures, or elsewhere
        time.sleep(0.05)
        return
    sel = shown.index(True)
    target = 1 - sel
    press_until(t, "Down" if target > sel else "Up", lambda: t.screen.has(bgr, *bands[target]))


def game_trial(t, k, state):
    if "row" not in state:
        # The base's widest row (not the ground's line across the screen).
        rows = range(k["base_y"], k["screen_h"])
        runs = {y: longest_run(t.screen.row(y))[1] for y in rows}
        state["row"] = max(rows, key=lambda y: runs[y] if runs[y] < k["screen_w"] // 2 else 0)
    y = state["row"]
    at, length = longest_run(t.screen.row(y))

    def moved():
        a, n = longest_run(t.screen.row(y))
        return a != at and abs(n - length) <= 1

    press_until(t, "Left" if at > 150 else "Right", moved)


def floors(t, later):
    """For each press, the time to the frame that can show it (ns): the first
    frame whose pictures reach the server after the press, or the one after
    it. (A frame drawn before the press but shown after it counts too: the
    floor is low by at most a present's time, for a few presses in a frame.)"""
    f = frames(t.run.log)
    out = []
    for p in t.presses:
        after = [x for x in f if x >= p]
        if len(after) > later:
            out.append(after[later] - p)
    return out


def summary(v):
    ms = [x / 1e6 for x in v]
    return "median %.1f, p95 %.1f (%d)" % (median(ms), pct(ms, 0.95), len(ms))


def latency(games, tools, n):
    k = tools.k
    colour = xsession.game_palette(next(iter(games.values()))[1] + "/ZENTROK.DAT")
    r, g, b = colour[k["menu_selected_colour"]]
    bgr = bytes([b, g, r, 0])
    trials = {}
    try:
        for name, game in games.items():
            run = Run("1024x768x24", ["--scale", "3"], game, False, tools.damage_log, fbdir=True)
            w = run.window()
            # Wholly on the screen, whose pixels are read.
            run.xs.run(["xdotool", "windowmove", "--sync", str(w), "0", "0"])
            trials[name] = Trial(run, None, Keyboard(run.xs.display))
            trials[name].window = w
        time.sleep(SETTLE)
        for t in trials.values():
            t.screen = Screen(t.run, t.window)
        rows = []
        for screen_name, later in (("menu", 1), ("game", 0)):
            states = {name: {} for name in trials}
            if screen_name == "game":
                for t in trials.values():
                    t.presses, t.latencies = [], []
                    t.run.xs.key("Return")
                time.sleep(SETTLE)
                for t in trials.values():
                    t.run.xs.key("F1")
                time.sleep(0.5)
            for _ in range(n):
                for name, t in trials.items():
                    if screen_name == "menu":
                        menu_trial(t, k, bgr, states[name])
                    else:
                        game_trial(t, k, states[name])
            rows.append(("key to picture, %s, 3x, ms" % screen_name,
                         {name: summary(t.latencies) for name, t in trials.items()}))
            rows.append(("the floor for the same presses, %s, ms" % screen_name,
                         {name: summary(floors(t, later)) for name, t in trials.items()}))
        return rows
    finally:
        for t in trials.values():
            t.keys.close()
            t.screen and t.screen.fb.close()
            t.run.end()
