"""The pause on the real program: P pauses a game (the picture stays, dimmed,
with PAUSED in the middle), Esc resumes it without ending the game, and
another window taking the focus pauses it too."""

import os
import subprocess
import time
import unittest

from xsession import (BINARY, DATA_DIR, GameFolder, Picture, XSession, game_env, game_palette,
                      picture_when)

WHITE = 15
STATUS_LIVES = 11  # "Lifes:" in light cyan, dimmed while paused


class Pause(unittest.TestCase):
    def setUp(self):
        self.pal = game_palette(os.path.join(DATA_DIR, "ZENTROK.DAT"))

    def count(self, picture, index, box):
        return picture.count(self.pal[index], *box)

    def wait_for(self, xs, window, test, what, timeout=15):
        picture = picture_when(xs, window, test, timeout)
        if picture is None:
            self.fail("timed out waiting for " + what)
        return picture

    def paused(self, p):
        return (self.count(p, WHITE, (130, 90, 190, 110)) > 30
                and self.count(p, STATUS_LIVES, (126, 0, 200, 14)) == 0)

    def playing(self, p):
        return self.count(p, STATUS_LIVES, (126, 0, 200, 14)) > 20

    def test_p_esc_and_the_focus(self):
        with XSession() as xs, GameFolder() as folder:
            proc = subprocess.Popen([BINARY], cwd=folder, env=game_env(xs.env, folder), stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.addCleanup(lambda: proc.poll() is None and proc.kill())
            self.assertTrue(xs.wait_for(lambda: xs.windows() != [], 30), "no window")
            (window,) = xs.windows()
            xs.run(["xdotool", "windowactivate", "--sync", str(window)])
            self.wait_for(xs, window, lambda p: self.count(p, 68, (55, 80, 270, 110)) > 20, "menu")
            xs.key("Return")
            self.wait_for(xs, window, self.playing, "the game")
            xs.key("F1")  # no bomb may end this game

            xs.key("p")
            first = self.wait_for(xs, window, self.paused, "PAUSED")
            time.sleep(1)
            second = Picture(xs, window)
            self.assertEqual(first.rgb, second.rgb, "nothing moves while paused")

            # Esc held past the keyboard's repeat delay: resumed, not ended.
            xs.key("Escape", hold=0.8)
            self.wait_for(xs, window, self.playing, "the game again")
            time.sleep(1)
            later = Picture(xs, window)
            self.assertTrue(self.playing(later), "still in the game")
            self.assertEqual(self.count(later, 40, (100, 38, 220, 75)), 0, "no game-over screen")

            # Another window takes the focus: paused.
            other = subprocess.Popen(["xev", "-name", "Other", "-geometry", "80x80+700+500"],
                                     env=xs.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.addCleanup(other.kill)
            self.assertTrue(xs.wait_for(lambda: xs.windows("^Other$") != [], 10), "no other window")
            xs.run(["xdotool", "windowactivate", "--sync", str(xs.windows("^Other$")[0])])
            self.wait_for(xs, window, self.paused, "PAUSED on the focus loss")
            other.kill()
            other.wait()
            xs.run(["xdotool", "windowactivate", "--sync", str(window)])
            xs.key("Pause")
            self.wait_for(xs, window, self.playing, "the game after Pause")

            proc.terminate()
            self.assertEqual(proc.wait(20), 0)


if __name__ == "__main__":
    unittest.main()
