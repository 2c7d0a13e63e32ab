"""A whole session played with a game pad only, on the real program: SDL's
virtual game controller stands in for the pad (no machine here has a pad
device), plugged in through the program's test pad FIFO
(ZENTROK_TEST_PAD_FIFO, src/platform/allegro_x11/pad_test_fifo.h) after start-up, pulled
out and plugged in again."""

import os
import struct
import subprocess
import tempfile
import time
import unittest

from xsession import (BINARY, DATA_DIR, GameFolder, Picture, XSession, game_env, game_palette,
                      picture_when)

SHOTS = os.environ.get("ZENTROK_SCREENSHOTS")

# Menu rows: where the selected word (colour 68) shows for each item.
GAME_ROW = (55, 80, 270, 110)
FAME_ROW = (55, 110, 270, 140)
QUIT_ROW = (55, 150, 270, 180)
STEEL = 163  # the lightest steel: only the base, the rockets and the heal have it
BASE_BLUE = 137  # the base's body


def score_file(score, name=b"Anonymous"):
    return b"001" + struct.pack("<ii16s", score, 0, name) * 10


class Pad:
    """The test pad: commands written to the program's FIFO."""

    def __init__(self, path):
        self.fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)

    def send(self, line):
        os.write(self.fd, (line + "\n").encode())

    def press(self, button, hold=0.12):
        """Pressed and held as a thumb holds it: long enough for a frame."""
        self.send("button %s 1" % button)
        time.sleep(hold)
        self.send("button %s 0" % button)

    def close(self):
        os.close(self.fd)


class PadSession(unittest.TestCase):
    def setUp(self):
        self.pal = game_palette(os.path.join(DATA_DIR, "ZENTROK.DAT"))

    def shows(self, colour_index, box, at_least=20):
        colour = self.pal[colour_index]
        return lambda p: p.count(colour, *box) >= at_least

    def wait_for(self, xs, window, test, what, timeout=15):
        picture = picture_when(xs, window, test, timeout)
        if picture is None:
            self.fail("timed out waiting for " + what)
        return picture

    def keep(self, picture, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            picture.save_png(os.path.join(SHOTS, name + ".png"))

    def test_a_session_played_with_a_pad(self):
        with XSession() as xs, GameFolder() as folder:
            with open(os.path.join(folder, "SCORE.DAT"), "wb") as f:
                f.write(score_file(-1))  # a game that scores 0 enters the table
            fifo = os.path.join(folder, "pad.fifo")
            os.mkfifo(fifo)
            home = tempfile.mkdtemp(prefix="zentrok-home-")
            env = game_env(dict(xs.env, HOME=home), folder, ZENTROK_TEST_PAD_FIFO=fifo)
            proc = subprocess.Popen([BINARY], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            self.addCleanup(proc.stderr.close)
            self.addCleanup(lambda: proc.poll() is None and proc.kill())
            self.assertTrue(xs.wait_for(lambda: xs.windows() != [], 30), "no window")
            (window,) = xs.windows()
            xs.run(["xdotool", "windowactivate", "--sync", str(window)])
            self.wait_for(xs, window, self.shows(68, GAME_ROW), "the menu")

            # Plugged in after start-up; the D-pad moves the selection.
            pad = Pad(fifo)
            self.addCleanup(pad.close)
            pad.send("attach")
            time.sleep(0.3)
            pad.press("dpdown")
            self.wait_for(xs, window, self.shows(68, FAME_ROW), "Hall of fame selected")
            pad.press("dpup")
            self.wait_for(xs, window, self.shows(68, GAME_ROW), "Game selected again")

            # The south button is Enter in the menu: a game.
            pad.press("a")
            game = self.wait_for(xs, window, self.shows(11, (126, 0, 200, 14)), "the game")
            self.keep(game, "pad_game")
            xs.key("F1")  # 255 lives, so that no bomb ends this game before the pad does
            self.assertTrue(self.shows(STEEL, (173, 156, 178, 180), 8)(game), "the ready rocket")

            # ... and Space in a game: held, it fires a rocket after another.
            time.sleep(0.5)
            pad.send("button a 1")
            flying = self.wait_for(xs, window, self.shows(STEEL, (170, 0, 185, 150), 8),
                                   "a rocket in flight", timeout=5)
            pad.send("button a 0")
            self.keep(flying, "pad_rocket")

            # The left stick, past its dead zone, moves the base left.
            pad.send("axis leftx -30000")
            time.sleep(0.6)
            pad.send("axis leftx 0")
            blue = self.pal[BASE_BLUE]
            moved = self.wait_for(xs, window, lambda p: p.count(blue, 150, 182, 210, 200) < 5
                                  and p.count(blue, 0, 182, 150, 200) > 40, "the base moved left")
            self.keep(moved, "pad_moved")

            # Back is Esc: the game ends on the game-over screen.
            pad.press("back")
            self.wait_for(xs, window, self.shows(40, (100, 38, 220, 75)), "the game-over screen")
            time.sleep(1)
            pad.press("x")  # any button goes on
            self.wait_for(xs, window, self.shows(12, (90, 50, 230, 66)), "the name entry")
            time.sleep(0.3)

            # Back ends the name entry as Esc does: "Anonymous".
            pad.press("back")
            fame = self.wait_for(xs, window, self.shows(15, (120, 0, 200, 18)), "the hall of fame")
            self.keep(fame, "pad_hall_of_fame")
            self.assertGreater(fame.count(self.pal[64], 60, 40, 90, 56), 10,
                               "a name as long as Anonymous in row 0")
            time.sleep(0.6)
            pad.press("y")  # any button leaves the table
            self.wait_for(xs, window, self.shows(68, GAME_ROW), "back on the menu")

            # Pulled out and plugged in again: still the game's pad.
            pad.send("detach")
            time.sleep(0.3)
            pad.send("attach")
            time.sleep(0.3)
            pad.press("dpdown")
            self.wait_for(xs, window, self.shows(68, FAME_ROW), "Hall of fame selected")
            pad.press("dpdown")
            self.wait_for(xs, window, self.shows(68, QUIT_ROW), "Quit selected")
            pad.press("start")  # Start is Enter: Quit
            self.assertEqual(proc.wait(20), 0)
            self.assertNotIn(b"bad command", proc.stderr.read())

            with open(os.path.join(folder, "SCORE.DAT"), "rb") as f:
                saved = f.read()
            self.assertEqual(struct.unpack("<ii", saved[3:11]), (0, 0))
            self.assertEqual(saved[11:21], b"Anonymous\0")


if __name__ == "__main__":
    unittest.main()
