"""A whole session with the real program, played as a person plays it: the
title menu with its song, the hall of fame, a game ended with Esc, the
game-over screen, a name entered into the hall of fame, and Quit."""

import os
import shutil
import struct
import tempfile
import unittest

from game_run import GameTest
from player import PAL, Player, on, shows
from scores import file_bytes, read, score_path, table_of, write
from test_failed_startup import CLOSING
from xsession import GameFolder, XSession, capture_levels

SHOTS = os.environ.get("ZENTROK_SCREENSHOTS")  # keep the pictures here when set


class Play(GameTest):
    def keep(self, picture, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            picture.save_png(os.path.join(SHOTS, name + ".png"))

    def check_shows(self, picture, colour, box, what, at_least=20):
        self.assertTrue(shows(picture, colour, box, at_least), what)

    def song_heard(self, capture, seconds=1.5):
        """The last seconds of the capture carry the menu's song (the
        capture's own length: a loaded machine may have lost audio before)."""
        levels = capture_levels(capture)
        return len(levels) >= seconds / 0.25 and max(levels[-int(seconds / 0.25):]) > 500

    def test_a_session_from_the_menu_to_quit(self):
        home = tempfile.mkdtemp(prefix="zentrok-home-")
        self.addCleanup(shutil.rmtree, home, True)
        capture = os.path.join(home, "capture.raw")
        with XSession() as xs, GameFolder() as folder:
            # Ten places of score -1: a game that scores 0 enters the table.
            write(score_path(folder), file_bytes(table_of(-1)))
            player = Player.start(self, xs, folder, home=home, sound=True)

            # The menu: "GAME" selected, in colour 68, with its song playing.
            menu = player.at_menu()
            self.keep(menu, "menu")
            self.check_shows(menu, 42, (55, 110, 270, 180), "other words")
            self.assertTrue(xs.wait_for(lambda: self.song_heard(capture), 30, 0.25),
                            "the menu's song is playing")

            # Tab: the hall of fame, and back.
            fame = player.hold("Tab", on("hall_of_fame"), "the hall of fame")
            self.keep(fame, "hall_of_fame")
            self.check_shows(fame, 64, (10, 40, 120, 55), "row 0 in colour 64")
            self.check_shows(fame, 53, (240, 175, 300, 190), "row 9's ratio")
            player.leave_hall_of_fame()

            # Enter on Game: a game with its status line.
            game = player.to_game()
            self.keep(game, "game")
            for colour, box in ((15, (1, 0, 120, 14)), (11, (126, 0, 200, 14)),
                                (12, (210, 0, 319, 14))):
                self.check_shows(game, colour, box, "status colour %d" % colour)

            # Esc ends it on the game-over screen, whose torches burn.
            over = player.to_game_over()
            self.check_shows(over, 214, (100, 38, 225, 80), "the shadow copy", 5)
            self.check_shows(over, 11, (100, 90, 220, 106), "credit line 1", 5)
            self.keep(over, "game_over")

            # Score 0 beats -1: the name entry, then the table with the name.
            player.inputs.tap("space")
            player.wait_for(on("name_entry"), "the name entry")
            fame = player.enter_name("TESTER")
            self.keep(fame, "hall_of_fame_entered")
            # Row 0 holds the six letters typed, not the nine of "Anonymous".
            self.assertGreater(fame.count(PAL[64], 10, 40, 58, 56), 40, "TESTER in row 0")
            self.assertEqual(fame.count(PAL[64], 60, 40, 100, 56), 0, "a short name")
            player.leave_hall_of_fame()

            # Back on the menu: Esc quits.
            self.assertEqual(player.quit_from_menu(), 0)
            out = player.game.out()
            self.assertTrue(out.endswith("".join(CLOSING[1:])), out[-300:])
            saved = read(score_path(folder))
            self.assertEqual(len(saved), 243)
            self.assertEqual(struct.unpack("<ii", saved[3:11]), (0, 0))
            self.assertEqual(saved[11:11 + 7], b"TESTER\0")
            self.assertEqual(struct.unpack("<i", saved[27:31])[0], -1, "the old first place moved down")


if __name__ == "__main__":
    unittest.main()
