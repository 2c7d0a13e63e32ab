"""Two copies of the game played at once in one folder, each entering a name:
both entries are kept whichever quits first, and the second to enter sees
both in its hall of fame. SCORE.DAT is checked byte for byte."""

import unittest

from game_run import GameTest
from player import PAL, Player
from scores import file_bytes, insert, read, score_path, table_of, write
from xsession import GameFolder, XSession

START = table_of(-1)


class TwoCopies(GameTest):
    def test_both_entries_are_kept_in_either_order(self):
        for first_to_quit in ("A", "B"):
            with self.subTest(first_to_quit=first_to_quit), XSession() as xa, XSession() as xb, \
                    GameFolder() as folder:
                write(score_path(folder), file_bytes(START))
                a = Player.start(self, xa, folder)
                b = Player.start(self, xb, folder)
                a.to_name_entry()
                b.to_name_entry()
                a.enter_name("AA")
                # B's table shows A's entry above its own: two rows of names.
                fame = b.enter_name("BB")
                self.assertGreater(fame.count(PAL[64], 10, 40, 60, 56), 20, "AA in row 0")
                self.assertGreater(fame.count(PAL[63], 10, 55, 60, 71), 20, "BB in row 1")
                order = (a, b) if first_to_quit == "A" else (b, a)
                for player in order:
                    self.assertEqual(player.leave_hall_of_fame_and_quit(), 0)
                both = insert(insert(START, b"AA", 0), b"BB", 0)
                self.assertEqual(read(score_path(folder)), file_bytes(both))


if __name__ == "__main__":
    unittest.main()
