"""The display lost under the game: the X server killed at the title menu, in
a game and in the name entry (with "TYPED" typed), with sound and without,
and the game's window destroyed by another client, in a game and on the
screens that wait for a key without drawing (the pause, the name entry).
Each run ends within 5 s,
never hangs, with status 1 and a message saying why, and keeps what a quit
keeps: the game entered into SCORE.DAT (checked byte for byte) and its replay
written."""

import os
import subprocess
import time
import unittest

from game_run import GameTest
from player import Player
from scores import file_bytes, insert, read, score_path, table_of, write
from test_pause import paused
from xsession import BINARY, GameFolder, XSession, game_env

START = table_of(-1)
ENDS_WITHIN = 5.0
LOST = "zentrok: the game ended because the connection to the X display was lost"
X_ERROR = "zentrok: the game ended because of an X error: "


def replays(folder):
    """The replays the run kept, and the listing's line of each."""
    listing = subprocess.run([BINARY, "--list-replays"], env=game_env(dict(os.environ), folder),
                             capture_output=True, text=True, timeout=60).stdout
    return [line for line in listing.splitlines() if ".zkr" in line]


class LostDisplay(GameTest):
    # where, how the display goes, with sound (its song's timer and the
    # sound's thread running), the name typed, the name kept (None: no game
    # was played), the message
    CASES = [
        ("menu", "server killed", False, "", None, LOST),
        ("game", "server killed", False, "", b"Anonymous", LOST),
        ("game", "server killed", True, "", b"Anonymous", LOST),
        ("name_entry", "server killed", False, "TYPED", b"TYPED", LOST),
        ("name_entry", "server killed", True, "TYPED", b"TYPED", LOST),
        ("game", "window destroyed", False, "", b"Anonymous", X_ERROR),
        ("pause", "window destroyed", False, "", b"Anonymous", X_ERROR),
        ("name_entry", "window destroyed", False, "TYPED", b"TYPED", X_ERROR),
    ]

    def test_each_loss_ends_the_run_and_keeps_the_game(self):
        for where, how, sound, typed, kept, message in self.CASES:
            with self.subTest(where=where, how=how, sound=sound), GameFolder() as folder:
                write(score_path(folder), file_bytes(START))
                with XSession(killable=True) as xs:
                    player = Player.start(self, xs, folder, sound=sound)
                    {"menu": lambda: None, "game": player.to_game,
                     "pause": lambda: (player.to_game(),
                                       player.hold(["p"], paused, "the pause")),
                     "name_entry": player.to_name_entry}[where]()
                    if typed:
                        player.type_name(typed)
                    lost_at = time.monotonic()
                    if how == "server killed":
                        xs.kill_server()
                    else:
                        xs.run(["xdotool", "windowclose", str(player.window)])
                    try:
                        status = player.game.proc.wait(ENDS_WITHIN * 4)
                    except subprocess.TimeoutExpired:
                        self.fail("the program still runs %.0f s after the display went"
                                  % (ENDS_WITHIN * 4))
                    took = time.monotonic() - lost_at
                self.assertEqual(status, 1)
                self.assertLess(took, ENDS_WITHIN)
                self.assertIn(message, player.game.err())
                self.assertNotIn("did not end in time", player.game.err())
                expected = START if kept is None else insert(START, kept, 0)
                self.assertEqual(read(score_path(folder)), file_bytes(expected))
                kept_replays = replays(folder)
                self.assertEqual(len(kept_replays), 0 if kept is None else 1, kept_replays)
                if kept is not None:
                    self.assertIn("  " + kept.decode(), kept_replays[0])
                self.assertEqual([n for n in os.listdir(folder) if ".saving-" in n], [])


if __name__ == "__main__":
    unittest.main()
