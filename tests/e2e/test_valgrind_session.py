"""A whole normal session under valgrind: the menu, a game, the game-over
screen, the name entry, the hall of fame and Quit. No memory error, nothing
definitely lost beyond the game library's own allocations (allegro.supp),
and the entry saved byte for byte."""

import os
import re
import unittest

from scores import Player, file_bytes, insert, read, score_path, table_of
from test_loading_log import VALGRIND
from xsession import GameFolder, XSession

START = table_of(-1)
SUMMARY = os.environ.get("ZENTROK_VALGRIND_LOG")  # keep valgrind's report here when set


class ValgrindSession(unittest.TestCase):
    def test_a_whole_session_has_no_error_and_no_leak(self):
        with XSession() as xs, GameFolder() as folder:
            with open(score_path(folder), "wb") as f:
                f.write(file_bytes(START))
            # Without -q, for the summaries.
            argv = [a for a in VALGRIND if a != "-q"]
            player = Player(self, xs, folder, argv_prefix=argv)
            player.to_name_entry()
            player.enter_name("VG")
            self.assertEqual(player.leave_hall_of_fame_and_quit(), 0, player.err[-3000:])
            # Every process valgrind followed: no error, nothing definitely lost.
            summaries = re.findall(r"ERROR SUMMARY: (\d+) errors", player.err)
            self.assertTrue(summaries and set(summaries) == {"0"}, player.err[-3000:])
            lost = re.findall(r"definitely lost: ([\d,]+) bytes", player.err)
            self.assertTrue(lost and set(lost) == {"0"}, player.err[-3000:])
            if SUMMARY:
                with open(SUMMARY, "w") as f:
                    f.write(player.err)
            self.assertEqual(read(score_path(folder)), file_bytes(insert(START, b"VG", 0)))


if __name__ == "__main__":
    unittest.main()
