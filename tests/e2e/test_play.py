"""A whole session with the real program, played as a person plays it: the
title menu with its song, the hall of fame, a game ended with Esc, the
game-over screen, a name entered into the hall of fame, and Quit."""

import os
import struct
import subprocess
import tempfile
import time
import unittest

from test_failed_startup import CLOSING
from xsession import (BINARY, DATA_DIR, GameFolder, Picture, XSession, allegro_config,
                      capture_levels, game_env, game_palette)

SHOTS = os.environ.get("ZENTROK_SCREENSHOTS")  # keep the pictures here when set


def score_file(score, name=b"Anonymous"):
    record = struct.pack("<ii16s", score, 0, name)
    return b"001" + record * 10


class Play(unittest.TestCase):
    def setUp(self):
        self.pal = game_palette(os.path.join(DATA_DIR, "ZENTROK.DAT"))

    def wait_for_picture(self, xs, window, test, timeout=15):
        """Screenshots until test(picture) holds; the last picture."""
        end = time.monotonic() + timeout
        while True:
            picture = Picture(xs, window)
            if test(picture) or time.monotonic() > end:
                return picture
            time.sleep(0.2)

    def shows(self, colour_index, box, at_least=20):
        colour = self.pal[colour_index]
        return lambda p: p.count(colour, *box) >= at_least

    def keep(self, picture, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            picture.save_png(os.path.join(SHOTS, name + ".png"))

    def test_a_session_from_the_menu_to_quit(self):
        home = tempfile.mkdtemp(prefix="zentrok-home-")
        capture = os.path.join(home, "capture.raw")
        allegro_config(home, capture=capture)
        with XSession() as xs, GameFolder() as folder:
            # Ten places of score -1: a game that scores 0 enters the table.
            with open(os.path.join(folder, "SCORE.DAT"), "wb") as f:
                f.write(score_file(-1))
            env = dict(xs.env, HOME=home)
            proc = subprocess.Popen([BINARY], cwd=folder, env=game_env(env, folder), stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            self.addCleanup(lambda: proc.poll() is None and proc.kill())
            self.assertTrue(xs.wait_for(lambda: xs.windows() != [], 30), "no window")
            (window,) = xs.windows()
            xs.run(["xdotool", "windowactivate", "--sync", str(window)])

            # The menu: "GAME" selected, in colour 68, with its song playing.
            menu = self.wait_for_picture(xs, window, self.shows(68, (55, 80, 270, 110)))
            self.keep(menu, "menu")
            self.assertTrue(self.shows(68, (55, 80, 270, 110))(menu), "selected word")
            self.assertTrue(self.shows(42, (55, 110, 270, 180))(menu), "other words")
            time.sleep(2)
            levels = capture_levels(capture)
            self.assertGreater(max(levels[-6:]), 500, "the menu's song is playing")

            # Tab: the hall of fame.
            xs.key("Tab")
            fame = self.wait_for_picture(xs, window, self.shows(15, (120, 0, 200, 18)))
            self.keep(fame, "hall_of_fame")
            self.assertTrue(self.shows(64, (10, 40, 120, 55))(fame), "row 0 in colour 64")
            self.assertTrue(self.shows(53, (240, 175, 300, 190))(fame), "row 9's ratio")
            time.sleep(0.5)
            xs.key("space")
            self.wait_for_picture(xs, window, self.shows(68, (55, 80, 270, 110)))

            # Enter on Game: a game with its status line.
            xs.key("Return")
            game = self.wait_for_picture(xs, window, self.shows(11, (126, 0, 200, 14)))
            self.keep(game, "game")
            for colour, box in ((15, (1, 0, 120, 14)), (11, (126, 0, 200, 14)),
                                (12, (210, 0, 319, 14))):
                self.assertTrue(self.shows(colour, box)(game), "status colour %d" % colour)
            time.sleep(1)

            # Esc ends it on the game-over screen.
            xs.key("Escape")
            over = self.wait_for_picture(xs, window, self.shows(40, (100, 38, 220, 75)))
            self.assertTrue(self.shows(214, (100, 38, 225, 80), 5)(over), "the shadow copy")
            self.assertTrue(self.shows(11, (100, 90, 220, 106), 5)(over), "credit line 1")
            time.sleep(1)  # the torches burn
            self.keep(Picture(xs, window), "game_over")
            xs.key("space")

            # Score 0 beats -1: the name entry, then the table with the name.
            self.wait_for_picture(xs, window, self.shows(12, (90, 50, 230, 66)))
            time.sleep(0.3)
            xs.type_text("TESTER")
            xs.key("Return")
            fame = self.wait_for_picture(xs, window, self.shows(15, (120, 0, 200, 18)))
            self.keep(fame, "hall_of_fame_entered")
            # Row 0 holds the six letters typed, not the nine of "Anonymous".
            name_colour = self.pal[64]
            self.assertGreater(fame.count(name_colour, 10, 40, 58, 56), 40, "TESTER in row 0")
            self.assertEqual(fame.count(name_colour, 60, 40, 100, 56), 0, "a short name")
            time.sleep(0.6)
            xs.key("space")

            # Back on the menu: Esc quits.
            self.wait_for_picture(xs, window, self.shows(68, (55, 80, 270, 110)))
            time.sleep(0.3)
            xs.key("Escape")
            self.assertEqual(proc.wait(20), 0)
            out = proc.stdout.read().decode("utf-8")
            self.assertTrue(out.endswith("".join(CLOSING[1:])), out[-300:])
            with open(os.path.join(folder, "SCORE.DAT"), "rb") as f:
                saved = f.read()
            self.assertEqual(len(saved), 243)
            score, ratio = struct.unpack("<ii", saved[3:11])
            self.assertEqual((score, ratio), (0, 0))
            self.assertEqual(saved[11:11 + 7], b"TESTER\0")
            self.assertEqual(struct.unpack("<i", saved[27:31])[0], -1, "the old first place moved down")


if __name__ == "__main__":
    unittest.main()
