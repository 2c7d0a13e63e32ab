"""The game's window, and the ways a player ends the program from it: a
close request through the window manager, SIGTERM, SIGINT. Each ends through
the normal shutdown: closing screen, SCORE.DAT saved, exit status 0."""

import os
import shutil
import signal
import tempfile
import unittest

from game_run import Game, GameTest
from player import Player
from test_failed_startup import CLOSING
from xsession import GameFolder, XSession, allegro_config, game_env


SAVED = ("SCORE.DAT", "SCORE.DAT.lock")


def files_in(folder, but=()):
    """Each file below folder (but those named) and its bytes."""
    found = {}
    for top, _, names in os.walk(folder):
        for name in names:
            if name not in but:
                with open(os.path.join(top, name), "rb") as f:
                    found[os.path.relpath(os.path.join(top, name), folder)] = f.read()
    return found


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

    def test_a_start_with_standard_descriptors_closed(self):
        """Started as `zentrok >&-` or `zentrok <&- 2>&-` (a launcher's way):
        the window comes and the game answers; each closed descriptor is
        /dev/null, so the console's text (the closing screen) goes there or
        to the output left open, never into the X connection or a file."""
        # descriptors closed, whether the closing screen is in the output file
        for closed, closing_kept in (((1,), False), ((0, 2), True), ((0, 1, 2), False)):
            with self.subTest(closed=closed), XSession() as xs, GameFolder() as folder:
                home = tempfile.mkdtemp(prefix="zentrok-home-")
                self.addCleanup(shutil.rmtree, home, True)
                allegro_config(home, no_device=True)
                before = files_in(folder, but=SAVED)
                game = Game(self, xs, cwd=folder, env=game_env(xs.env, folder, HOME=home),
                            preexec_fn=lambda: [os.close(fd) for fd in closed])
                player = Player(self, game)
                player.at_menu()
                for fd in closed:
                    self.assertEqual(os.readlink("/proc/%d/fd/%d" % (game.proc.pid, fd)),
                                     "/dev/null", "descriptor %d" % fd)
                self.assertEqual(player.quit_from_menu(), 0)
                if closing_kept:
                    self.assert_normal_shutdown(game, folder, 0)
                else:
                    self.assertEqual(game.out(), "")
                # Only the hall of fame was written (and its lock), a whole table.
                self.assertEqual(files_in(folder, but=SAVED), before)
                self.assertEqual(os.path.getsize(os.path.join(folder, "SCORE.DAT")), 243)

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
