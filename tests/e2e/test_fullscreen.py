"""Fullscreen under a window manager: Alt+Enter and F11 toggle between the
window and the manager's fullscreen state, the picture at the largest whole
scale centred on black; the menu never sees that Enter; the choice is kept
in the player's settings; a close request in fullscreen still ends through
the normal shutdown. And the scale and 4:3 options' window sizes."""

import os
import subprocess
import time
import unittest

from test_failed_startup import CLOSING
from xsession import BINARY, DATA_DIR, GameFolder, Picture, XSession, game_env, game_palette


def root_rgb(xs):
    xwd = subprocess.run(["xwd", "-root", "-silent", "-display", xs.display],
                         capture_output=True, check=True).stdout
    return subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"], input=xwd,
                          capture_output=True, check=True).stdout


class Fullscreen(unittest.TestCase):
    # On a 640x480 desktop the window is 1x (its frame needs room); the
    # whole desktop takes a 2x picture, 640x400 with 40 black rows above and below.
    DESKTOP = "640x480x24"
    SIZE = (640, 480)
    SCALE = 2

    def setUp(self):
        self.pal = game_palette(os.path.join(DATA_DIR, "ZENTROK.DAT"))

    def start(self, xs, folder, *options):
        proc = subprocess.Popen([BINARY, *options], cwd=folder, env=game_env(xs.env, folder),
                                stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        self.assertTrue(xs.wait_for(lambda: xs.windows() != [], 30), "no window")
        (window,) = xs.windows()
        xs.run(["xdotool", "windowactivate", "--sync", str(window)])
        return proc, window

    def toggle(self, xs, how):
        if how == "alt+Return":
            xs.run(["xdotool", "keydown", "alt", "keydown", "Return"])
            time.sleep(0.12)
            xs.run(["xdotool", "keyup", "Return", "keyup", "alt"])
        else:
            xs.key(how)

    def state(self, xs, window):
        return xs.run(["xprop", "-id", str(window), "_NET_WM_STATE"]).stdout

    def fullscreen_picture(self, xs):
        """The desktop read back in game pixels, and whether the border is black."""
        rgb = root_rgb(xs)
        w, h = self.SIZE
        s = self.SCALE
        x0, y0 = (w - 320 * s) // 2, (h - 200 * s) // 2

        def at(x, y):
            i = (y * w + x) * 3
            return tuple(rgb[i:i + 3])

        game = [at(x0 + x * s + s // 2, y0 + y * s + s // 2) for y in range(200) for x in range(320)]
        border = [at(x, y) for y in list(range(y0)) + list(range(y0 + 200 * s, h))
                  for x in range(0, w, 7)]
        return game, all(p == (0, 0, 0) for p in border)

    def window_picture(self, xs, window):
        p = Picture(xs, window)
        return [p.pixel(x, y) for y in range(200) for x in range(320)]

    def menu_shown(self, xs, window):
        """The menu with "GAME" selected, in colour 68."""
        p = Picture(xs, window)
        return p.count(self.pal[68], 55, 80, 270, 110) >= 20

    def test_toggles_keep_the_picture_and_the_menu_ignores_the_enter(self):
        with XSession(self.DESKTOP) as xs, GameFolder() as folder:
            proc, window = self.start(xs, folder)
            self.assertTrue(xs.wait_for(lambda: self.menu_shown(xs, window), 15), "no menu")
            self.assertEqual(xs.geometry(window), (320, 200))
            for how in ("alt+Return", "F11"):
                with self.subTest(key=how):
                    # In the menu: the toggle, and the Enter did not start a game.
                    self.toggle(xs, how)
                    self.assertTrue(xs.wait_for(lambda: xs.geometry(window) == self.SIZE, 10),
                                    xs.geometry(window))
                    self.assertIn("_NET_WM_STATE_FULLSCREEN", self.state(xs, window))
                    time.sleep(0.5)
                    game, black = self.fullscreen_picture(xs)
                    self.assertTrue(black, "the border is black")
                    self.assertGreaterEqual(
                        sum(1 for y in range(80, 110) for x in range(55, 270)
                            if game[y * 320 + x] == self.pal[68]), 20, "the menu is still up")
                    self.toggle(xs, how)
                    self.assertTrue(
                        xs.wait_for(lambda: xs.geometry(window) == (320, 200), 10))
                    self.assertNotIn("_NET_WM_STATE_FULLSCREEN", self.state(xs, window))
                    self.assertTrue(xs.wait_for(lambda: self.menu_shown(xs, window), 5),
                                    "the menu is still up")

            # A still picture (the hall of fame, up until a key) compared
            # pixel for pixel between the window and fullscreen.
            xs.key("Tab")
            time.sleep(1.0)
            windowed = self.window_picture(xs, window)
            self.toggle(xs, "F11")
            self.assertTrue(xs.wait_for(lambda: xs.geometry(window) == self.SIZE, 10))
            time.sleep(0.5)
            game, black = self.fullscreen_picture(xs)
            self.assertTrue(black)
            self.assertEqual(sum(1 for a, b in zip(game, windowed) if a != b), 0)
            self.toggle(xs, "alt+Return")
            self.assertTrue(xs.wait_for(lambda: xs.geometry(window) == (320, 200), 10))
            time.sleep(0.5)
            self.assertEqual(self.window_picture(xs, window), windowed)
            proc.terminate()
            self.assertEqual(proc.wait(20), 0)

    def settings(self, folder):
        path = os.path.join(os.path.dirname(folder), "config", "zentrok", "zentrok.cfg")
        with open(path) as f:
            return f.read()

    def test_close_in_fullscreen_shuts_down_normally(self):
        with XSession(self.DESKTOP) as xs, GameFolder() as folder:
            proc, window = self.start(xs, folder)
            time.sleep(1.0)
            self.toggle(xs, "F11")
            self.assertTrue(xs.wait_for(lambda: xs.geometry(window) == self.SIZE, 10))
            xs.run(["wmctrl", "-c", "Zentrok"], check=True)
            self.assertEqual(proc.wait(20), 0)
            out = proc.stdout.read().decode("utf-8")
            self.assertTrue(out.endswith("".join(CLOSING[1:])), out[-400:])
            self.assertEqual(os.path.getsize(os.path.join(folder, "SCORE.DAT")), 243)
            self.assertIn("fullscreen = yes", self.settings(folder))

    def test_the_next_run_starts_as_the_last_one_was_left(self):
        with XSession(self.DESKTOP) as xs, GameFolder() as folder:
            proc, window = self.start(xs, folder)
            time.sleep(1.0)
            self.toggle(xs, "F11")
            self.assertTrue(xs.wait_for(lambda: xs.geometry(window) == self.SIZE, 10))
            proc.terminate()
            self.assertEqual(proc.wait(20), 0)
            proc, window = self.start(xs, folder)
            self.assertTrue(xs.wait_for(lambda: xs.geometry(window) == self.SIZE, 10))
            self.assertIn("_NET_WM_STATE_FULLSCREEN", self.state(xs, window))
            # --window wins for this run and leaves the setting as it was.
            proc.terminate()
            self.assertEqual(proc.wait(20), 0)
            proc, window = self.start(xs, folder, "--window")
            time.sleep(1.0)
            self.assertEqual(xs.geometry(window), (320, 200))
            proc.terminate()
            self.assertEqual(proc.wait(20), 0)
            self.assertIn("fullscreen = yes", self.settings(folder))

    def test_the_window_carries_the_games_icon_and_title(self):
        with XSession("1024x768x24") as xs, GameFolder() as folder:
            proc, window = self.start(xs, folder)
            props = xs.run(["xprop", "-id", str(window), "_NET_WM_ICON", "WM_NAME"]).stdout
            for size in (16, 32, 48, 64):
                self.assertIn("Icon (%d x %d)" % (size, size), props)
            self.assertIn('WM_NAME(STRING) = "Zentrok"', props)
            proc.terminate()
            self.assertEqual(proc.wait(20), 0)

    def test_scale_and_aspect_options(self):
        for options, size in ((["--scale", "2"], (640, 400)), (["--aspect"], (640, 480)),
                              (["--scale", "1", "--aspect"], (320, 240))):
            with self.subTest(options=options), XSession("1024x768x24") as xs, \
                    GameFolder() as folder:
                proc, window = self.start(xs, folder, *options)
                self.assertEqual(xs.geometry(window), size)
                proc.terminate()
                self.assertEqual(proc.wait(20), 0)


if __name__ == "__main__":
    unittest.main()
