"""Key to picture in a game: a key pressed at any moment of a frame shows in
the first frame whose picture comes after it, as the frame loop allows (a
game reads its keys as each frame begins), not a frame later. The screen is
read from the X server's own framebuffer (Xvfb -fbdir), polled every
0.25 ms: each change of the game's picture is a frame shown; the floor for
a press is the first of them after it, and what the press adds is the time
from there to the picture that shows the base moved. A frame that began
just before the press cannot show it, so a few presses are a frame late by
the rules; the median is not.

Run on its own X server beside the other end-to-end tests, it costs the
tier no wall time (it is shorter than the longest of them)."""

import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from game_run import GameTest
from player import Player
from xsession import GameFolder, XSession

sys.path.insert(0, os.path.join(os.environ["ZENTROK_SOURCE_DIR"], "bench"))
from xprobe import Framebuffer, Keyboard, longest_run, monotonic_ns  # noqa: E402

POLL = 0.00025
PRESSES = 40
GIVE_UP_NS = 500 * 1000000


def constants():
    """The game's own numbers (bench/figures_constants.cpp prints them)."""
    build = os.environ["ZENTROK_BUILD_DIR"]
    out = subprocess.run([os.path.join(build, "bench", "figures_constants")],
                         capture_output=True, check=True, text=True).stdout
    return json.loads(out)


class Window:
    """The game's window at scale 1, read from the framebuffer."""

    def __init__(self, xs, window, fbdir):
        info = xs.run(["xwininfo", "-id", str(window)]).stdout
        v = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        self.x, self.y, self.w, self.h = (int(v[k]) for k in (
            "Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        self.fb = Framebuffer(fbdir)

    def row(self, y):
        return self.fb.row(self.y + y, self.x, self.x + self.w)

    def picture(self):
        return b"".join(self.row(y) for y in range(self.h))


def median(v):
    v = sorted(v)
    return v[len(v) // 2]


class KeyToPicture(GameTest):
    def test_a_key_shows_in_the_first_frame_after_it(self):
        k = constants()
        frame_ms = 1000.0 * k["game_frame_ticks"] / k["tick_hz"]
        fbdir = tempfile.mkdtemp(prefix="zentrok-fb-")
        self.addCleanup(shutil.rmtree, fbdir, True)
        with XSession("640x480x24", server_args=["-fbdir", fbdir, "-br"]) as xs, \
                GameFolder() as folder:
            config = os.path.join(os.path.dirname(folder), "config", "zentrok")
            os.makedirs(config)
            with open(os.path.join(config, "zentrok.cfg"), "w") as f:
                f.write("scale = 1\naspect = no\n")
            player = Player.start(self, xs, folder)
            player.to_game()
            player.immortal()
            screen = Window(xs, player.window, fbdir)
            self.addCleanup(screen.fb.close)
            self.assertEqual((screen.w, screen.h), (k["screen_w"], k["screen_h"]))
            keys = Keyboard(xs.display)
            try:
                self.measure(k, frame_ms, player, screen, keys)
            finally:
                keys.close()  # before its server ends: Xlib exits on a lost connection
            player.quit_by("SIGTERM")

    def measure(self, k, frame_ms, player, screen, keys):
        if True:
            # The base's widest row (not the ground's line across the screen).
            rows = range(k["base_y"], k["screen_h"])
            runs = {y: longest_run(screen.row(y))[1] for y in rows}
            base = max(rows, key=lambda y: runs[y] if runs[y] < k["screen_w"] // 2 else 0)

            floors, added = [], []
            for _ in range(PRESSES):
                # From a frame's picture, a moment of the frame at random.
                before = screen.picture()
                end = monotonic_ns() + GIVE_UP_NS
                while screen.picture() == before and monotonic_ns() < end:
                    time.sleep(POLL)
                time.sleep(random.uniform(0, frame_ms / 1000))
                at, length = longest_run(screen.row(base))
                shown = screen.picture()
                pressed = keys.send("Left" if at > k["screen_w"] // 2 else "Right", True)
                first_frame = moved = None
                while monotonic_ns() - pressed < GIVE_UP_NS:
                    now_picture, now = screen.picture(), monotonic_ns()
                    if now_picture != shown:
                        shown = now_picture
                        first_frame = first_frame or now
                        a, n = longest_run(screen.row(base))
                        if a != at and abs(n - length) <= 1:
                            moved = now
                            break
                    time.sleep(POLL)
                keys.send("Left", False)
                keys.send("Right", False)
                if moved:
                    floors.append((first_frame - pressed) / 1e6)
                    added.append((moved - first_frame) / 1e6)
                time.sleep(random.uniform(0.04, 0.09))
            table = "\n".join("%.2f %.2f" % fa for fa in zip(floors, added))
            self.keep_text("presses.txt", "floor ms, added ms\n" + table + "\n")
            print("key to picture: the floor's median %.1f ms, added %.1f ms (a frame %.1f ms,"
                  " %d presses)" % (median(floors), median(added), frame_ms, len(added)))
            self.assertGreaterEqual(len(added), PRESSES // 2, "the base moved for too few presses")
            # A key taken a frame late adds a whole frame to most presses.
            self.assertLess(median(added), frame_ms / 3,
                            "a key shows a frame after the first frame that could show it")


if __name__ == "__main__":
    unittest.main()
