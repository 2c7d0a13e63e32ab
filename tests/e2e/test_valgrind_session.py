"""A whole normal session under valgrind: the menu, a game, the game-over
screen, the name entry, the hall of fame and Quit. No memory error, nothing
definitely lost beyond the game library's own allocations (allegro.supp),
and the entry saved byte for byte."""

import os
import re
import unittest

from game_run import GameTest
from player import Player
from scores import file_bytes, insert, read, score_path, table_of, write
from test_loading_log import VALGRIND
from xsession import GameFolder, XSession

START = table_of(-1)
SUMMARY = os.environ.get("ZENTROK_VALGRIND_LOG")  # keep valgrind's report here when set


class ValgrindSession(GameTest):
    def test_a_whole_session_has_no_error_and_no_leak(self):
        with XSession() as xs, GameFolder() as folder:
            write(score_path(folder), file_bytes(START))
            # Without -q, for the summaries.
            argv = [a for a in VALGRIND if a != "-q"]
            player = Player.start(self, xs, folder, argv_prefix=argv)
            player.to_name_entry()
            player.enter_name("VG")
            status = player.leave_hall_of_fame_and_quit()
            err = player.game.err()
            self.assertEqual(status, 0, err[-3000:])
            # Every process valgrind followed: no error, nothing definitely lost.
            summaries = re.findall(r"ERROR SUMMARY: (\d+) errors", err)
            self.assertTrue(summaries and set(summaries) == {"0"}, err[-3000:])
            lost = re.findall(r"definitely lost: ([\d,]+) bytes", err)
            self.assertTrue(lost and set(lost) == {"0"}, err[-3000:])
            if SUMMARY:
                with open(SUMMARY, "w") as f:
                    f.write(err)
            self.assertEqual(read(score_path(folder)), file_bytes(insert(START, b"VG", 0)))


if __name__ == "__main__":
    unittest.main()
