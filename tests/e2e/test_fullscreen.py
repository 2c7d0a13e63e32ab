"""Fullscreen under a window manager: Alt+Enter and F11 toggle between the
window and the manager's fullscreen state, the picture at the largest whole
scale centred on black; the menu never sees that Enter; the choice is kept
in the player's settings; a close request in fullscreen still ends through
the normal shutdown. And the scale and 4:3 options' window sizes."""

import os
import subprocess
import unittest

from game_run import GameTest
from player import PAL, Player, on
from test_failed_startup import CLOSING
from xsession import GameFolder, XSession

MENU_SELECTED = (55, 80, 270, 110)  # "GAME" in colour 68


def root_rgb(xs):
    xwd = subprocess.run(["xwd", "-root", "-silent", "-display", xs.display],
                         capture_output=True, check=True).stdout
    return subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"], input=xwd,
                          capture_output=True, check=True).stdout


class Fullscreen(GameTest):
    # On a 640x480 desktop the window is 1x (its frame needs room); the
    # whole desktop takes a 2x picture, 640x400 with 40 black rows above and below.
    DESKTOP = "640x480x24"
    SIZE = (640, 480)
    SCALE = 2

    def toggle(self, xs, how):
        """The toggles are counted as they are pressed, whatever the screen
        is doing: a tap is enough."""
        if how == "alt+Return":
            xs.key_down("alt", "Return")
            xs.key_up("alt", "Return")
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

    def menu_in_fullscreen(self, xs):
        game, black = self.fullscreen_picture(xs)
        x0, y0, x1, y1 = MENU_SELECTED
        selected = sum(1 for y in range(y0, y1) for x in range(x0, x1)
                       if game[y * 320 + x] == PAL[68])
        return black and selected >= 20

    def window_picture(self, player):
        p = player.picture()
        return [p.pixel(x, y) for y in range(200) for x in range(320)]

    def to_fullscreen(self, xs, window, how):
        self.toggle(xs, how)
        self.assertTrue(xs.wait_for(lambda: xs.geometry(window) == self.SIZE, 30),
                        xs.geometry(window))
        self.assertIn("_NET_WM_STATE_FULLSCREEN", self.state(xs, window))

    def to_window(self, xs, window, how):
        self.toggle(xs, how)
        self.assertTrue(xs.wait_for(lambda: xs.geometry(window) == (320, 200), 30),
                        xs.geometry(window))
        self.assertNotIn("_NET_WM_STATE_FULLSCREEN", self.state(xs, window))

    def test_toggles_keep_the_picture_and_the_menu_ignores_the_enter(self):
        with XSession(self.DESKTOP) as xs, GameFolder() as folder:
            player = Player.start(self, xs, folder)
            window = player.window
            self.assertEqual(xs.geometry(window), (320, 200))
            for how in ("alt+Return", "F11"):
                with self.subTest(key=how):
                    # In the menu: the toggle, and the Enter did not start a game.
                    self.to_fullscreen(xs, window, how)
                    self.assertTrue(xs.wait_for(lambda: self.menu_in_fullscreen(xs), 30),
                                    "the menu in fullscreen, on black")
                    self.to_window(xs, window, how)
                    player.at_menu()

            # A still picture (the hall of fame, up until a key) compared
            # pixel for pixel between the window and fullscreen.
            player.hold("Tab", on("hall_of_fame"), "the hall of fame")
            windowed = self.window_picture(player)
            self.to_fullscreen(xs, window, "F11")

            def same_in_fullscreen():
                game, black = self.fullscreen_picture(xs)
                return black and game == windowed

            self.assertTrue(xs.wait_for(same_in_fullscreen, 30),
                            "the same picture in fullscreen, on black")
            self.to_window(xs, window, "alt+Return")
            self.assertTrue(xs.wait_for(lambda: self.window_picture(player) == windowed, 30),
                            "the same picture in the window again")
            self.assertEqual(player.game.stop(), 0)

    def settings(self, folder):
        path = os.path.join(os.path.dirname(folder), "config", "zentrok", "zentrok.cfg")
        with open(path) as f:
            return f.read()

    def test_close_in_fullscreen_shuts_down_normally(self):
        with XSession(self.DESKTOP) as xs, GameFolder() as folder:
            player = Player.start(self, xs, folder)
            self.to_fullscreen(xs, player.window, "F11")
            xs.run(["wmctrl", "-c", "Zentrok"], check=True)
            self.assertEqual(player.game.wait(), 0)
            out = player.game.out()
            self.assertTrue(out.endswith("".join(CLOSING[1:])), out[-400:])
            self.assertEqual(os.path.getsize(os.path.join(folder, "SCORE.DAT")), 243)
            self.assertIn("fullscreen = yes", self.settings(folder))

    def test_the_next_run_starts_as_the_last_one_was_left(self):
        with XSession(self.DESKTOP) as xs, GameFolder() as folder:
            player = Player.start(self, xs, folder)
            self.to_fullscreen(xs, player.window, "F11")
            self.assertEqual(player.game.stop(), 0)
            game = self.start_with_window(xs, folder=folder)
            self.assertTrue(xs.wait_for(lambda: xs.geometry(game.window) == self.SIZE, 30))
            self.assertIn("_NET_WM_STATE_FULLSCREEN", self.state(xs, game.window))
            self.assertEqual(game.stop(), 0)
            # --window wins for this run and leaves the setting as it was.
            game = self.start_with_window(xs, ["--window"], folder)
            Player(self, game).at_menu()
            self.assertEqual(xs.geometry(game.window), (320, 200))
            self.assertEqual(game.stop(), 0)
            self.assertIn("fullscreen = yes", self.settings(folder))

    def test_the_window_carries_the_games_icon_and_title(self):
        with XSession("1024x768x24") as xs, GameFolder() as folder:
            game = self.start_with_window(xs, folder=folder)
            props = xs.run(["xprop", "-id", str(game.window), "_NET_WM_ICON", "WM_NAME"]).stdout
            for size in (16, 32, 48, 64):
                self.assertIn("Icon (%d x %d)" % (size, size), props)
            self.assertIn('WM_NAME(STRING) = "Zentrok"', props)
            self.assertEqual(game.stop(), 0)

    def test_scale_and_aspect_options(self):
        for options, size in ((["--scale", "2"], (640, 400)), (["--aspect"], (640, 480)),
                              (["--scale", "1", "--aspect"], (320, 240))):
            with self.subTest(options=options), XSession("1024x768x24") as xs, \
                    GameFolder() as folder:
                game = self.start_with_window(xs, options, folder)
                self.assertEqual(xs.geometry(game.window), size)
                self.assertEqual(game.stop(), 0)


if __name__ == "__main__":
    unittest.main()
