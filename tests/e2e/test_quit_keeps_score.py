"""A request to quit (the close button, SIGTERM, SIGINT, SIGHUP, SIGQUIT,
SIGUSR1, SIGUSR2)
wherever a qualifying score stands keeps it: during the game, the game-over
screen and the name entry (with a name typed and with none), each over a
table of -1 scores; SIGPIPE ends nothing; and a kill -9 right after a name was
entered loses nothing, since the entry was saved at once. SCORE.DAT is
checked byte for byte after each."""

import os
import signal
import unittest

from game_run import GameTest
from player import Player
from scores import file_bytes, insert, read, score_path, table_of, write
from xsession import GameFolder, XSession

START = table_of(-1)


class QuitKeepsTheScore(GameTest):
    # where the quit comes, how, the name typed, the name kept
    CASES = [
        ("game", "SIGTERM", b"", b"Anonymous"),
        ("game_over", "SIGINT", b"", b"Anonymous"),
        ("name_entry", "close", b"ZZ", b"ZZ"),
        ("name_entry", "SIGHUP", b"", b"Anonymous"),
        ("game", "SIGQUIT", b"", b"Anonymous"),
        ("name_entry", "SIGQUIT", b"QQ", b"QQ"),
        ("game", "SIGUSR1", b"", b"Anonymous"),
        ("name_entry", "SIGUSR2", b"UU", b"UU"),
    ]

    def test_each_quit_enters_the_score(self):
        with XSession() as xs:
            for where, how, typed, kept in self.CASES:
                with self.subTest(where=where, how=how, typed=typed), GameFolder() as folder:
                    write(score_path(folder), file_bytes(START))
                    player = Player.start(self, xs, folder)
                    {"game": player.to_game, "game_over": player.to_game_over,
                     "name_entry": player.to_name_entry}[where]()
                    if typed:
                        player.type_name(typed.decode())
                    self.assertEqual(player.quit_by(how), 0)
                    self.assertEqual(read(score_path(folder)),
                                     file_bytes(insert(START, kept, 0)))

    def test_a_broken_pipe_is_no_end(self):
        """SIGPIPE (a reader of the program's output gone) is ignored: the
        game goes on to its own end and enters its score."""
        with XSession() as xs, GameFolder() as folder:
            write(score_path(folder), file_bytes(START))
            player = Player.start(self, xs, folder)
            player.to_game()
            player.game.proc.send_signal(signal.SIGPIPE)
            player.to_name_entry()
            self.assertIsNone(player.game.poll())
            player.enter_name("PIPE")
            self.assertEqual(player.leave_hall_of_fame_and_quit(), 0)
            self.assertEqual(read(score_path(folder)), file_bytes(insert(START, b"PIPE", 0)))

    def test_a_kill_right_after_the_entry_loses_nothing(self):
        with XSession() as xs, GameFolder() as folder:
            write(score_path(folder), file_bytes(START))
            player = Player.start(self, xs, folder)
            player.to_name_entry()
            player.enter_name("KILL")
            self.assertEqual(player.game.stop(signal.SIGKILL), -signal.SIGKILL)
            self.assertEqual(read(score_path(folder)), file_bytes(insert(START, b"KILL", 0)))
            leftovers = [n for n in os.listdir(folder) if ".saving-" in n]
            self.assertEqual(leftovers, [])


if __name__ == "__main__":
    unittest.main()
