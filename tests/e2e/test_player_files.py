"""The player's files against the real program, where a run once lost or
mangled them:

  - a line added to zentrok.cfg while the game runs survives F11's write-back;
  - a name typed with Ctrl+A (byte 0x01, kept as name entry's rules say) and a
    replay whose build identity carries terminal escapes reach the terminal
    only escaped, from --list-replays and --playback;
  - a replay that cannot be written is said, with its reason, on the title
    menu and below the closing screen, and on standard error."""

import os
import struct
import tempfile
import shutil
import unittest

from game_run import GameTest
from player import PAL, Player, shows
from scores import file_bytes, insert, read, score_path, table_of, write
from xsession import GameFolder, XSession, game_env

START = table_of(-1)
PROBLEM_ROW = (0, 186, 320, 200)  # the line at the foot of the screen, colour 12
ESCAPES = "\x1b]0;owned\x07\x1b[2J"


def fnv1a(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def with_build(replay, build):
    """A replay file with another build identity, its checksum made anew."""
    old = replay[12]
    body = replay[:12] + bytes([len(build)]) + build + replay[13 + old:-4]
    return body + struct.pack("<I", fnv1a(body))


class PlayerFiles(GameTest):
    def test_a_line_added_while_the_game_runs_stays_after_f11(self):
        with XSession("640x480x24") as xs, GameFolder() as folder:
            cfg = os.path.join(os.path.dirname(folder), "config", "zentrok", "zentrok.cfg")
            os.makedirs(os.path.dirname(cfg))
            with open(cfg, "w") as f:
                f.write("# mine\nfullscreen = no\n")
            player = Player.start(self, xs, folder)
            with open(cfg, "a") as f:
                f.write("scale = 2  # added while it ran\n")
            xs.key("F11")
            self.assertTrue(xs.wait_for(lambda: "fullscreen = yes" in read(cfg).decode(), 30),
                            read(cfg))
            self.assertEqual(player.game.stop(), 0)
            self.assertEqual(read(cfg).decode(),
                             "# mine\nfullscreen = yes\nscale = 2  # added while it ran\n")

    def test_names_and_identities_reach_the_terminal_escaped(self):
        with XSession() as xs, GameFolder() as folder:
            write(score_path(folder), file_bytes(START))
            player = Player.start(self, xs, folder)
            player.to_name_entry()
            xs.key("ctrl+a")
            player.inputs.type("B")
            # Byte 0x01 draws as an empty glyph of the font; the B follows it.
            player.wait_for(lambda p: p.count(PAL[10], 100, 80, 124, 96) >= 8, "the B typed")
            player.inputs.tap("Return")
            player.wait_for(lambda p: shows(p, 15, (120, 0, 200, 18)), "the hall of fame")
            self.assertEqual(player.leave_hall_of_fame_and_quit(), 0)
            self.assertEqual(read(score_path(folder)), file_bytes(insert(START, b"\x01B", 0)))

            env = game_env(dict(os.environ), folder)
            listing = self.start(None, ["--list-replays"], env=env)
            self.assertEqual(listing.wait(), 0)
            self.assertIn("  \\x01B", listing.out())
            self.assertNotIn("\x01", listing.out())

            replays = os.path.join(folder, "replays")
            (name,) = [n for n in os.listdir(replays) if n.endswith(".zkr")]
            hostile = os.path.join(replays, "hostile" + ESCAPES + ".zkr")
            write(hostile, with_build(read(os.path.join(replays, name)), ESCAPES.encode()))
            for args in (["--list-replays"], ["--playback", hostile]):
                with self.subTest(args=args):
                    run = self.start(None, args, env=dict(env, DISPLAY=""))
                    run.wait()
                    said = run.out() + run.err()
                    self.assertNotIn("\x1b", said)
                    self.assertNotIn("\x07", said)
                    self.assertIn("hostile\\x1b]0;owned\\x07\\x1b[2J.zkr", said)
            self.assertIn("was recorded by \\x1b]0;owned\\x07\\x1b[2J", run.err())

    def test_a_replay_that_cannot_be_written_is_said(self):
        with XSession() as xs, GameFolder() as folder:
            write(score_path(folder), file_bytes(START))
            write(os.path.join(folder, "replays"), b"a file where the folder would be")
            player = Player.start(self, xs, folder)
            player.to_name_entry()
            player.enter_name("NOREC")
            player.leave_hall_of_fame()
            player.wait_for(lambda p: shows(p, 12, PROBLEM_ROW, 100), "the replay's problem")
            self.assertEqual(player.quit_from_menu(), 0)
            self.assertIn("Replay not saved: not a directory\r\n", player.game.out())
            self.assertIn("could not write the replay %s: Not a directory"
                          % os.path.join(folder, "replays"), player.game.err())
            self.assertEqual(read(score_path(folder)), file_bytes(insert(START, b"NOREC", 0)))


if __name__ == "__main__":
    unittest.main()
