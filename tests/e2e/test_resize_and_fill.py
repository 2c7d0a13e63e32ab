"""The window's size as the player changes it, and fullscreen filled: a
window resized under the window manager shows the picture at the largest
whole scale that fits, centred on black, and the next run opens at that
scale; with scaling = fill a fullscreen picture is as large as fits in its
4:3 shape, its edges blended over one pixel at most. Measured on a still
picture (the hall of fame, up until a key), against the same picture in a
window at a whole scale. Under a window manager that carries out the
window's resizes late, the window keeps the size it opened at."""

import os
import subprocess
import threading
import unittest

from game_run import BUILD_DIR, GameTest
from player import FAME_ROW, GAME_ROW, PAL, Player, on, shows
from xsession import GameFolder, Picture, XSession

SHOTS = os.environ.get("ZENTROK_SCREENSHOTS")
BLACK = (0, 0, 0)


def at(picture, x, y):
    i = (y * picture.w + x) * 3
    return tuple(picture.rgb[i:i + 3])


def game_pixels(picture, x0, y0, width, height):
    """The 320x200 picture shown at (x0, y0) in width x height: the screen
    pixel at the middle of each game pixel's part."""
    return [at(picture, x0 + (2 * x + 1) * width // 640, y0 + (2 * y + 1) * height // 400)
            for y in range(200) for x in range(320)]


def black_outside(picture, x0, y0, width, height):
    for y in range(picture.h):
        row = picture.rgb[y * picture.w * 3:(y + 1) * picture.w * 3]
        if not y0 <= y < y0 + height:
            if row.count(0) != len(row):
                return False
        elif row[:x0 * 3].count(0) != x0 * 3 or row[(x0 + width) * 3:].count(0) != len(
                row) - (x0 + width) * 3:
            return False
    return True


def settings_path(folder):
    return os.path.join(os.path.dirname(folder), "config", "zentrok", "zentrok.cfg")


class ResizeAndFill(GameTest):
    def keep(self, picture, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            picture.save_png(os.path.join(SHOTS, name + ".png"))

    def hall_of_fame(self, xs, folder, args=()):
        """A run in a window at the hall of fame: its player."""
        player = Player(self, self.start_with_window(xs, args, folder))
        player.at_menu()
        player.hold("Tab", on("hall_of_fame"), "the hall of fame")
        return player

    def test_a_resized_window_takes_the_largest_whole_scale_and_keeps_it(self):
        with XSession("1920x1080x24") as xs, GameFolder() as folder:
            os.makedirs(os.path.dirname(settings_path(folder)))
            with open(settings_path(folder), "w") as f:
                f.write("# the player's own line\nscale = 3\n")
            player = self.hall_of_fame(xs, folder)
            window = player.window
            self.assertEqual(xs.geometry(window), (960, 600))
            at_three = game_pixels(player.picture(), 0, 0, 960, 600)

            # 1300x900 takes 4x (1280x800), 10 columns and 50 rows of black
            # all round.
            xs.run(["xdotool", "windowsize", str(window), "1300", "900"])

            def four_times():
                try:
                    p = Picture(xs, window)
                except subprocess.CalledProcessError:  # unmapped while it opens anew
                    return False
                return ((p.w, p.h) == (1300, 900) and black_outside(p, 10, 50, 1280, 800)
                        and game_pixels(p, 10, 50, 1280, 800) == at_three)

            self.assertTrue(xs.wait_for(four_times, 60), "the picture at 4x, centred on black")
            resized = Picture(xs, window)
            self.keep(resized, "resized_1300x900")
            # Sharp: every screen pixel of a game pixel's 4x4 square is its colour.
            soft = sum(1 for y in range(800) for x in range(1280)
                       if at(resized, 10 + x, 50 + y) != at_three[(y // 4) * 320 + x // 4])
            self.assertEqual(soft, 0)
            with open(settings_path(folder)) as f:
                self.assertEqual(f.read(), "# the player's own line\nscale = 4\n")
            self.assertEqual(player.game.stop(), 0)

            # The next run opens at 4x.
            game = self.start_with_window(xs, folder=folder)
            self.assertTrue(xs.wait_for(lambda: xs.geometry(game.window) == (1280, 800), 30),
                            xs.geometry(game.window))
            self.assertEqual(game.stop(), 0)

    def test_a_window_manager_that_answers_late_leaves_the_window_its_size(self):
        # The library opens the window at 320x200 and the game asks for
        # 960x600. Until the manager gets to that, it still says 320x200:
        # taken for the player's resize once it had rested, it shrank the
        # window to 1x (and kept that scale for the next run).
        manager = os.path.join(BUILD_DIR, "tests", "e2e", "late_window_manager")
        with XSession(window_manager=False) as xs, GameFolder() as folder:
            os.makedirs(os.path.dirname(settings_path(folder)))
            with open(settings_path(folder), "w") as f:
                f.write("scale = 3\n")
            wm = subprocess.Popen([manager, "600"], env=xs.env, stdout=subprocess.PIPE, text=True)
            xs.procs.append(wm)
            self.assertEqual(wm.stdout.readline(), "ready\n")
            said = []
            threading.Thread(target=lambda: said.extend(iter(wm.stdout.readline, "")),
                             daemon=True).start()
            player = Player(self, self.start_with_window(xs, (), folder))
            player.at_menu()
            self.assertTrue(xs.wait_for(lambda: "gave 960x600\n" in said, 60), said)
            # Twice through the menu's frames, one well after a settled size
            # would have been acted on; whatever the game asked for since
            # the manager has said so.
            for _ in range(2):
                player.hold("Down", lambda p: shows(p, 68, FAME_ROW), "Hall of fame selected")
                player.hold("Up", lambda p: shows(p, 68, GAME_ROW), "Game selected")
                xs.wait_for(lambda: False, 0.5)
            self.keep_text("window_manager", "".join(said))
            asked = [line for line in said if line.startswith("asked")]
            self.assertEqual(asked[-1], "asked 960x600\n", said)
            self.assertEqual(xs.geometry(player.window), (960, 600))
            with open(settings_path(folder)) as f:
                self.assertEqual(f.read(), "scale = 3\n")
            self.assertEqual(player.game.stop(), 0)

    def check_fill(self, desktop, size, x0):
        """On a desktop of `size`, the hall of fame filled: `x0` columns of
        black either side."""
        width, height = size[1] * 4 // 3, size[1]
        with XSession("%dx%dx24" % size) as xs, GameFolder() as folder:
            # The picture in a window at 2x: the reference.
            player = self.hall_of_fame(xs, folder, ["--window", "--scale", "2", "--no-aspect"])
            reference = game_pixels(player.picture(), 0, 0, 640, 400)
            self.assertEqual(player.game.stop(), 0)

            game = self.start_with_window(xs, ["--fullscreen", "--scaling", "fill", "--aspect"],
                                          folder)
            self.assertTrue(xs.wait_for(lambda: xs.geometry(game.window) == size, 30))

            def shown():
                p = Picture(xs, game.window)
                return game_pixels(p, x0, 0, width, height) if (p.w, p.h) == size else []

            def menu():
                pixels, (left, top, right, bottom) = shown(), GAME_ROW
                return len(pixels) > 0 and sum(
                    1 for y in range(top, bottom) for x in range(left, right)
                    if pixels[y * 320 + x] == PAL[68]) >= 20

            self.assertTrue(xs.wait_for(menu, 90), "the menu, filled")
            xs.key_down("Tab")  # held until the hall of fame shows
            try:
                self.assertTrue(xs.wait_for(lambda: shown() == reference, 90),
                                "the hall of fame, filled")
            finally:
                xs.key_up("Tab")
            picture = Picture(xs, game.window)
            self.assertTrue(black_outside(picture, x0, 0, width, height), "black either side")
            self.keep(picture, "fill_" + desktop)

            # The picture's own edges: where the reference's first and last
            # columns are not black, the filled picture begins and ends
            # exactly there.
            for y in range(200):
                row = (2 * y + 1) * height // 400
                if reference[y * 320] != BLACK:
                    self.assertNotEqual(at(picture, x0, row), BLACK, "left edge, row %d" % y)
                if reference[y * 320 + 319] != BLACK:
                    self.assertNotEqual(at(picture, x0 + width - 1, row), BLACK,
                                        "right edge, row %d" % y)

            # A blend is a colour of no palette entry. Along a screen row that
            # shows one game row only, and down a column that shows one game
            # column only, no two blended pixels stand side by side.
            colours = set(PAL)

            def one(i, n, m):  # screen pixel i of n shows part of one of m game pixels only
                return i * m // n == ((i + 1) * m - 1) // n

            blended = [[at(picture, x0 + x, y) not in colours for x in range(width)]
                       for y in range(height)]
            wide = [(x, y) for y in range(height) for x in range(width - 1)
                    if one(y, height, 200) and blended[y][x] and blended[y][x + 1]]
            wide += [(x, y) for y in range(height - 1) for x in range(width)
                     if one(x, width, 320) and blended[y][x] and blended[y + 1][x]]
            self.assertEqual(wide[:5], [], "blends wider than one pixel")
            self.assertGreater(sum(map(sum, blended)), 0, "the edges between pixels are blended")
            self.assertEqual(game.stop(), 0)

    def test_fill_on_a_1920x1080_desktop_is_1440x1080(self):
        self.check_fill("1920x1080", (1920, 1080), 240)

    def test_fill_on_a_2560x1440_desktop_is_1920x1440(self):
        self.check_fill("2560x1440", (2560, 1440), 320)


if __name__ == "__main__":
    unittest.main()
