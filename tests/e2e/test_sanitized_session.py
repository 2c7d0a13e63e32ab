"""A session through every screen and state of the program, with sound, for a
sanitized tree: the menu, a game paused and resumed and toggled to
fullscreen and back, the game-over screen, the name entry, the hall of
fame, Quit, and then the game's replay watched with --playback to its end.
Each run must end with status 0 and nothing from the sanitizers on stderr
(the tree's sanitizers do not recover: a report is also a failed status)."""

import os
import re
import shutil
import tempfile
import unittest

import replay_games as rg
from game_run import GameTest
from player import Player
from scores import file_bytes, table_of, write
from test_pause import paused, playing
from xsession import GameFolder, XSession, allegro_config

DESKTOP = "640x480x24"
REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")


class SanitizedSession(GameTest):
    def assert_clean(self, status, err, what):
        self.assertEqual(status, 0, "%s: %s" % (what, err[-3000:]))
        self.assertIsNone(REPORT.search(err), "%s: %s" % (what, err[-3000:]))

    def test_every_screen_and_a_playback(self):
        home = tempfile.mkdtemp(prefix="zentrok-home-")
        self.addCleanup(shutil.rmtree, home, True)
        with XSession(DESKTOP) as xs, GameFolder() as folder:
            # Ten places of score -1, in the player's data folder: the game enters the table.
            os.makedirs(os.path.join(home, "data", "zentrok"))
            write(os.path.join(home, "data", "zentrok", "SCORE.DAT"), file_bytes(table_of(-1)))
            allegro_config(home, capture=os.path.join(home, "capture.raw"))
            game = self.start(xs, cwd=folder, env=rg.run_env(xs, home))
            player = Player(self, game)
            window = player.window

            def in_game(screen, _picture):
                if screen != "game":
                    return
                player.immortal()  # no bomb ends the game before its pause
                xs.key("p")
                player.wait_for(paused, "PAUSED")
                xs.key("p")
                player.wait_for(playing, "the game again")
                desktop = tuple(int(n) for n in DESKTOP.split("x")[:2])
                for size in (desktop, (320, 200)):
                    xs.key("F11")  # a toggle is counted as it is pressed
                    self.assertTrue(xs.wait_for(lambda: xs.geometry(window) == size, 60),
                                    "the window at %s: %s" % (size, xs.geometry(window)))
                player.wait_for(playing, "the game after the toggles")

            status = player.play_through("ASAN", [(("Right", "space"), 1.0)], visit=in_game)
            self.assert_clean(status, game.err(), "the session")
            self.assertEqual(len(rg.replays(home)), 1, "its replay")

            status, _, err = rg.watch(self, xs, folder, home, "last", timeout=600)
            self.assert_clean(status, err, "the playback")


if __name__ == "__main__":
    unittest.main()
