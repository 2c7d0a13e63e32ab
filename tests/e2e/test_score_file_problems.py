"""Score files that cannot be saved the usual way: a folder that refuses new
files (555) around a writable file (666) gets the file rewritten in place; a
read-only file is left as it is and the player is told, on the hall-of-fame
screen, over the title menu that follows and on the console; a temporary file of a killed save is removed at
the next start and nothing else is. SCORE.DAT is checked byte for byte."""

import os
import unittest

from game_run import GameTest
from player import PAL, Player, notice_shown
from scores import file_bytes, insert, read, score_path, table_of, write
from xsession import GameFolder, XSession

START = table_of(-1)
SHOTS = os.environ.get("ZENTROK_SCREENSHOTS")
# Permissions do not stop root: as root the game runs as nobody here.
AS_PLAYER = (["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"]
             if os.geteuid() == 0 else [])
NOT_SAVED = "Scores not saved: permission denied"


def problem_line_pixels(picture):
    """Colour-12 pixels in the bottom line of the hall of fame."""
    return picture.count(PAL[12], 0, 184, 320, 200)


class WritableAgain(GameFolder):
    """The game's folder, open to the player the game runs as, and made
    writable again before it is removed."""

    def __enter__(self):
        path = super().__enter__()
        for folder in (self.root, path):
            os.chmod(folder, 0o755)
        return path

    def __exit__(self, *exc):
        os.chmod(self.path, 0o755)
        return super().__exit__(*exc)


class ScoreFileProblems(GameTest):
    def prepare(self, folder, file_mode, folder_mode):
        write(score_path(folder), file_bytes(START))
        os.chmod(score_path(folder), file_mode)
        os.chmod(folder, folder_mode)

    def enter(self, xs, folder, name, told_over_the_menu=False):
        player = Player.start(self, xs, folder, argv_prefix=AS_PLAYER)
        player.to_name_entry()
        picture = player.enter_name(name)
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            picture.save_png(os.path.join(SHOTS, "hall_of_fame_%s.png" % name))
        player.leave_hall_of_fame()
        if told_over_the_menu:
            player.wait_for(notice_shown, "the notice over the menu")
        self.assertEqual(player.quit_from_menu(), 0)
        return player, picture

    def test_a_folder_that_refuses_new_files_gets_the_file_rewritten_in_place(self):
        with XSession() as xs, WritableAgain() as folder:
            self.prepare(folder, 0o666, 0o555)
            before = sorted(os.listdir(folder))
            # (The menu after it tells of the replay, which this folder refuses too.)
            player, picture = self.enter(xs, folder, "OK")
            self.assertEqual(read(score_path(folder)), file_bytes(insert(START, b"OK", 0)))
            self.assertEqual(sorted(os.listdir(folder)), before, "no file made beside it")
            self.assertLess(problem_line_pixels(picture), 5)
            self.assertNotIn("Scores not saved", player.game.out())

    def test_a_read_only_file_is_kept_and_the_player_told(self):
        with XSession() as xs, WritableAgain() as folder:
            self.prepare(folder, 0o444, 0o777)
            player, picture = self.enter(xs, folder, "RO", True)
            self.assertEqual(read(score_path(folder)), file_bytes(START))
            self.assertGreater(problem_line_pixels(picture), 40, "the line at the bottom")
            # Below the closing screen, in light red, then the console's grey.
            out = player.game.out()
            self.assertTrue(out.endswith("\x1b[0;91;40m" + NOT_SAVED + "\r\n\x1b[0;37;40m"),
                            out[-200:])

    def test_a_killed_saves_temporary_file_is_removed_at_the_next_start(self):
        with XSession() as xs, GameFolder() as folder:
            write(score_path(folder), file_bytes(START))
            stale = "SCORE.DAT.saving-Ab12Cd"
            others = ["SCORE.DAT.saving-short", "SCORE.DAT.bak", "SCORE.DAT.Ab12Cd",
                      "OTHER.DAT.saving-Ab12Cd"]
            for name in [stale] + others:
                write(os.path.join(folder, name), file_bytes(START)[:100])
            before = set(os.listdir(folder))
            player = Player.start(self, xs, folder)
            self.assertNotIn(stale, os.listdir(folder), "removed at start-up")
            self.assertEqual(player.quit_from_menu(), 0)
            self.assertEqual(set(os.listdir(folder)), (before - {stale}) | {"SCORE.DAT.lock"})
            for name in others:
                self.assertEqual(read(os.path.join(folder, name)), file_bytes(START)[:100])
            self.assertEqual(read(score_path(folder)), file_bytes(START))


if __name__ == "__main__":
    unittest.main()
