"""The game's window, and the ways a player ends the program from it: a
close request through the window manager, SIGTERM, SIGINT. Each ends through
the normal shutdown: closing screen, SCORE.DAT saved, exit status 0."""

import os
import signal
import unittest

from game_run import GameTest
from player import Player
from test_failed_startup import CLOSING
from xsession import GameFolder, XSession


class Window(GameTest):
    def assert_normal_shutdown(self, game, folder, status):
        self.assertEqual(status, 0)
        out = game.out()
        # From the clear on: the colour before it is whatever the log left.
        self.assertTrue(out.endswith("".join(CLOSING[1:])), out[-400:])
        self.assertEqual(os.path.getsize(os.path.join(folder, "SCORE.DAT")), 243)

    def test_largest_whole_scale_that_fits_the_desktop(self):
        for screen, size in (("1024x768x24", (960, 600)), ("1920x1080x24", (1600, 1000)),
                             ("800x600x24", (640, 400)), ("640x480x24", (320, 200))):
            with self.subTest(screen=screen), XSession(screen) as xs, GameFolder() as folder:
                game = self.start_with_window(xs, folder=folder)
                self.assertEqual(xs.geometry(game.window), size)
                self.assertEqual(game.stop(), 0)

    def test_close_request_through_the_window_manager(self):
        with XSession() as xs, GameFolder() as folder:
            player = Player.start(self, xs, folder)  # the close button is live from the menu on
            xs.run(["wmctrl", "-c", "Zentrok"], check=True)
            self.assert_normal_shutdown(player.game, folder, player.game.wait())

    def test_signals_end_through_shutdown(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name), XSession() as xs, GameFolder() as folder:
                game = self.start_with_window(xs, folder=folder)
                self.assert_normal_shutdown(game, folder, game.stop(sig))


if __name__ == "__main__":
    unittest.main()
