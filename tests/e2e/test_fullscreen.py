"""Fullscreen under a window manager: Alt+Enter and F11 toggle between the
window and the manager's fullscreen state, the picture at the largest whole
scale centred on black; the menu never sees that Enter; the choice is kept
in the player's settings; a close request in fullscreen still ends through
the normal shutdown. In a game, with a window manager and without, a toggle
never pauses, and a pause after any number of toggles shows the game's own
colours dimmed, as before the first. And the scale and 4:3 options' window
sizes."""

import collections
import os
import unittest

from game_run import GameTest
from player import LIVES, PAL, STATUS_LINE, Player, on
from test_failed_startup import CLOSING
from xsession import GameFolder, XSession

SOURCE_DIR = os.environ.get("ZENTROK_SOURCE_DIR", "")

MENU_SELECTED = (55, 80, 270, 110)  # "GAME" in colour 68
# The status line's words, which nothing in a game covers (it is drawn
# last) and which never change: "Score :" in white, "Lifes:" in light cyan,
# "Ratio:" in light red.
LABELS = (((1, 0, 57, 14), 15), ((126, 0, 174, 14), 11), ((210, 0, 258, 14), 12))
PAUSED_WORD = (130, 90, 190, 110)  # "PAUSED", white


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
        rgb = xs.root_rgb()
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

    # ---- toggles in a game ------------------------------------------------------------
    def game_pixels(self, xs, player, full):
        """The game's 320 x 200 picture as the screen shows it now."""
        if full:
            return self.fullscreen_picture(xs)[0]
        return self.window_picture(player)

    @staticmethod
    def count(pixels, colour, box):
        x0, y0, x1, y1 = box
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if pixels[y * 320 + x] == colour)

    def playing(self, pixels):
        """A game, not paused: "Lifes:" in its own colour."""
        return self.count(pixels, PAL[11], STATUS_LINE) > 20

    def paused(self, pixels):
        return (self.count(pixels, PAL[15], PAUSED_WORD) > 30
                and self.count(pixels, PAL[11], STATUS_LINE) == 0)

    def labels(self, pixels, masks):
        """The colour the paused picture shows each of the status line's words
        in: the one most of its pixels have (a bomb or the ship may pass over
        a few of them), and the share of its pixels that have it."""
        words = []
        for mask in masks:
            colour, count = collections.Counter(pixels[i] for i in mask).most_common(1)[0]
            words.append((colour, count / len(mask)))
        return words

    def test_toggles_in_a_game_never_pause_and_the_pause_keeps_the_games_colours(self):
        for wm in (True, False):
            with self.subTest(window_manager=wm), XSession(self.DESKTOP, window_manager=wm) as xs, \
                    GameFolder() as folder:
                player = Player.start(self, xs, folder)
                if not wm:  # nobody gives it the focus
                    xs.run(["xdotool", "windowfocus", "--sync", str(player.window)])
                player.to_game()
                player.immortal()
                # Where the words of the status line are, from the game itself.
                playing_now = self.window_picture(player)
                masks = [[y * 320 + x for y in range(y0, y1) for x in range(x0, x1)
                          if playing_now[y * 320 + x] == PAL[c]]
                         for (x0, y0, x1, y1), c in LABELS]
                self.assertGreater(sum(map(len, masks)), 100)

                def pause(full):
                    xs.key("p")
                    self.assertTrue(xs.wait_for(
                        lambda: self.paused(self.game_pixels(xs, player, full)), 30), "PAUSED")
                    words = self.labels(self.game_pixels(xs, player, full), masks)
                    xs.key("p")
                    self.assertTrue(xs.wait_for(
                        lambda: self.playing(self.game_pixels(xs, player, full)), 30), "resumed")
                    return words

                before = pause(False)
                for colour, share in before:
                    self.assertGreater(share, 0.9, "each word in one colour: %s" % (before,))
                self.assertEqual(len({colour for colour, _ in before}), 3, before)
                for c in (15, 11, 12):
                    self.assertNotIn(PAL[c], [colour for colour, _ in before], "dimmed")

                full = False
                for n, how in enumerate(("alt+Return", "F11") * 2 + ("alt+Return",)):
                    self.toggle(xs, how)
                    full = not full
                    size = self.SIZE if full else (320, 200)
                    self.assertTrue(xs.wait_for(lambda: xs.geometry(player.window) == size, 30),
                                    "toggle %d: %s" % (n + 1, xs.geometry(player.window)))
                    # The frames go on: the picture moves, the game is not paused.
                    first = self.game_pixels(xs, player, full)
                    self.assertTrue(xs.wait_for(
                        lambda: self.game_pixels(xs, player, full) != first, 10),
                        "toggle %d: the game's frames stopped" % (n + 1))
                    for _ in range(3):
                        self.assertTrue(self.playing(self.game_pixels(xs, player, full)),
                                        "toggle %d paused the game" % (n + 1))
                self.assertTrue(full)
                after = pause(True)
                self.assertEqual([colour for colour, _ in after], [colour for colour, _ in before],
                                 "the pause's colours after five toggles")
                self.assertEqual(player.game.stop(), 0)

    @staticmethod
    def base_at(pixels):
        """Where the base is: the first column of the longest run of lit
        pixels on the rows at the foot of the picture that is not the
        ground's line across it (the base's widest row); None when none."""
        best = None
        for y in range(150, 200):
            row = pixels[y * 320:(y + 1) * 320]
            run, at, longest, longest_at = 0, 0, 0, 0
            for x, p in enumerate(row + [(0, 0, 0)]):
                if p != (0, 0, 0):
                    if run == 0:
                        at = x
                    run += 1
                    continue
                if run > longest:
                    longest, longest_at = run, at
                run = 0
            if 8 <= longest < 160 and (best is None or longest > best[0]):
                best = (longest, longest_at)
        return None if best is None else best[1]

    def test_a_key_held_across_a_toggle_stays_held(self):
        """Right (or Left) held down, the picture toggled to full screen: the
        base goes on moving with no new press, as it would without the
        toggle."""
        with XSession(self.DESKTOP) as xs, GameFolder() as folder:
            player = Player.start(self, xs, folder)
            player.to_game()
            player.immortal()
            shown = {"full": False}

            def base():
                return self.base_at(self.game_pixels(xs, player, shown["full"]))

            self.assertTrue(xs.wait_for(lambda: base() is not None, 30), "the base")
            start = base()
            key, step = ("Left", -1) if start > 150 else ("Right", 1)
            xs.key_down(key)
            try:
                self.assertTrue(xs.wait_for(lambda: (base() or start) * step - start * step > 8,
                                            30), "the base moves while the key is held")
                self.toggle(xs, "F11")
                shown["full"] = True
                self.assertTrue(xs.wait_for(lambda: xs.geometry(player.window) == self.SIZE, 30),
                                xs.geometry(player.window))
                self.assertTrue(xs.wait_for(lambda: base() is not None, 30), "the base, full")
                then = base()
                self.assertTrue(xs.wait_for(lambda: (base() or then) * step - then * step > 8,
                                            30), "the base goes on moving, the key still held")
            finally:
                xs.key_up(key)
            self.assertEqual(player.game.stop(), 0)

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

    def test_the_window_carries_the_games_icon_title_and_class(self):
        with XSession("1024x768x24") as xs, GameFolder() as folder:
            game = self.start_with_window(xs, folder=folder)
            props = xs.run(["xprop", "-id", str(game.window), "_NET_WM_ICON", "WM_NAME",
                            "WM_CLASS"]).stdout
            for size in (16, 32, 48, 64):
                self.assertIn("Icon (%d x %d)" % (size, size), props)
            self.assertIn('WM_NAME(STRING) = "Zentrok"', props)
            # The class the desktop entry names, so that a taskbar groups the
            # window under its launcher.
            self.assertIn('WM_CLASS(STRING) = "zentrok", "Zentrok"', props)
            with open(os.path.join(SOURCE_DIR, "dist", "zentrok.desktop")) as f:
                self.assertIn("\nStartupWMClass=Zentrok\n", f.read())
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
