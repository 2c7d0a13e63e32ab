"""Paths the player (or a hostile tester) hands the real program, each with
the message and exit status it must give, at once and never a crash or a
hang:

  - --playback of a folder, /proc/self/mem, a FIFO, /dev/zero, 2 GiB files
    with and without a replay's mark; --list-replays beside a 2 GiB replay;
  - a data folder whose path is longer than the game library's buffers or
    holds '#', spaces, UTF-8 or Latin-1: the game plays, and its songs are
    heard;
  - the game's datafile with each object compressed on its own (dat -c1);
  - a FIFO in place of each data file; too few file descriptors;
  - the test pad's hook pointed at /dev/zero."""

import os
import resource
import shutil
import stat
import subprocess
import tempfile
import time
import unittest

from game_run import GameTest
from player import Player
from scores import file_bytes, read, score_path, table_of, write
from test_failed_startup import ERROR_LINE
from xsession import DATA_DIR, GameFolder, XSession, allegro_config, capture_levels, game_env

TWO_GIB = 2 << 30
# Long enough for a verdict on a loaded machine, far too short to read 2 GiB
# or to wait on a FIFO.
VERDICT_SECONDS = 30
TABLE = file_bytes(table_of(-1))


def sparse(path, head, size):
    with open(path, "wb") as f:
        f.write(head)
    os.truncate(path, size)


def replay_head():
    """The start of a real replay file: the mark and a header."""
    with open(os.path.join(os.environ["ZENTROK_SOURCE_DIR"], "fuzz", "seeds-replay",
                           "immortal.zkr"), "rb") as f:
        return f.read(300)


class HostileReplays(GameTest):
    def run_alone(self, args, home):
        """A run that needs no display: the replay is read before anything.
        The player has a HOME and no XDG folders: the replays are in home."""
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        game = self.start(None, args, env=dict(env, HOME=home, DISPLAY=""))
        return game.wait(VERDICT_SECONDS), game

    def test_each_path_given_to_playback_gets_its_message(self):
        home = tempfile.mkdtemp(prefix="zentrok-home-")
        self.addCleanup(shutil.rmtree, home, True)
        fifo = os.path.join(home, "fifo.zkr")
        os.mkfifo(fifo)
        os.mkdir(os.path.join(home, "folder.zkr"))
        sparse(os.path.join(home, "nomark.zkr"), b"GIF89a", TWO_GIB)
        sparse(os.path.join(home, "huge.zkr"), replay_head(), TWO_GIB)
        cases = [
            ("folder.zkr", "not a regular file"),
            ("fifo.zkr", "not a regular file"),
            ("/dev/zero", "not a regular file"),
            ("/proc/self/mem", "cannot read it (Input/output error)"),
            ("nomark.zkr", "not a Zentrok replay (it does not begin with ZKREPLAY)"),
            ("huge.zkr", "the file is 2147483648 bytes long, more than any replay"),
        ]
        for name, message in cases:
            with self.subTest(name):
                path = os.path.join(home, name)
                status, game = self.run_alone(["--playback", path], home)
                self.assertEqual(status, 2)
                self.assertIn("zentrok: %s: %s" % (path, message), game.err())
                self.assertEqual(game.out(), "")

    def test_the_listing_reads_a_huge_replay_only_for_its_header(self):
        home = tempfile.mkdtemp(prefix="zentrok-home-")
        self.addCleanup(shutil.rmtree, home, True)
        folder = os.path.join(home, ".local", "share", "zentrok", "replays")
        os.makedirs(folder)
        sparse(os.path.join(folder, "20260101-000000_score-1_X.zkr"), replay_head(), TWO_GIB)
        status, game = self.run_alone(["--list-replays"], home)
        self.assertEqual(status, 0)
        self.assertRegex(game.out(),
                         r"20260101-000000_score-1_X.zkr +unreadable: the file is 2147483648 bytes")


class HostileDataFolders(GameTest):
    def folder_named(self, name):
        """A copy of the data folder at a path that ends in name."""
        root = tempfile.mkdtemp(prefix="zentrok-data-")
        self.addCleanup(shutil.rmtree, root, True)
        path = os.path.join(root.encode(), name)
        os.makedirs(path)
        for f in os.listdir(DATA_DIR):
            if f.upper() != "SCORE.DAT" and os.path.isfile(os.path.join(DATA_DIR, f)):
                shutil.copy(os.path.join(DATA_DIR, f), os.path.join(path, f.encode()))
        return path

    def test_a_folder_of_any_name_plays_with_its_songs(self):
        long_name = b"/".join([b"d" * 200] * 6)  # about 1,250 bytes in all
        cases = [(b"data#1", "a '#'"), (b"my games # 2/zen trok", "'#' and spaces"),
                 ("jos\u00e9".encode(), "UTF-8"), (b"jos\xe9", "Latin-1"),
                 (long_name, "longer than the library's buffers")]
        with XSession() as xs:
            for name, what in cases:
                with self.subTest(what), GameFolder() as player_folder:
                    data = self.folder_named(name)
                    home = tempfile.mkdtemp(prefix="zentrok-home-")
                    self.addCleanup(shutil.rmtree, home, True)
                    capture = os.path.join(home, "capture.raw")
                    allegro_config(home, capture=capture)
                    env = dict(game_env(xs.env, player_folder, HOME=home), ZENTROK_DATA=data)
                    game = self.start(xs, cwd="/", env=env)
                    Player(self, game).at_menu()
                    heard = xs.wait_for(
                        lambda: max(capture_levels(capture), default=0) > 500, 60, 0.25)
                    self.assertEqual(game.stop(), 0)
                    self.assertTrue(heard, "the title song is playing")
                    self.assertNotIn("No sound card", game.out())

    def test_objects_compressed_one_by_one_load_and_play(self):
        with XSession() as xs, GameFolder() as folder:
            subprocess.run(["dat", "-c1", os.path.join(folder, "ZENTROK.DAT")], check=True,
                           capture_output=True)
            with open(os.path.join(folder, "ZENTROK.DAT"), "rb") as f:
                self.assertEqual(f.read(8), b"slh.ALL.", "not packed as a whole")
            write(score_path(folder), TABLE)
            player = Player.start(self, xs, folder)
            self.assertEqual(player.play_through("C1"), 0)
            self.assertNotIn("not LOADED", player.game.out())


class DataFilesThatCannotBeOpened(GameTest):
    """Each ends the start-up as a missing file does (with no terminal, its
    log waits in a window for a key), naming the cause; SCORE.DAT is not
    touched."""

    def test_each_gives_its_cause(self):
        cases = [(name, "fifo") for name in ("ZENTROK.DAT", "ZENTROK1.DAT", "ZENTROK2.DAT")]
        # Limits from the one the display's connections (SDL makes two)
        # leave a single descriptor under.
        cases += [("ZENTROK.DAT", n) for n in range(5, 8)]
        with XSession(window_manager=False) as xs:
            for name, how in cases:
                with self.subTest(name=name, how=how), GameFolder() as folder:
                    write(score_path(folder), TABLE)
                    limit = None
                    if how == "fifo":
                        os.remove(os.path.join(folder, name))
                        os.mkfifo(os.path.join(folder, name))
                        cause = "not a regular file"
                    else:
                        limit = lambda n=how: resource.setrlimit(resource.RLIMIT_NOFILE, (n, n))
                        cause = "Too many open files"
                    start = time.monotonic()
                    game = self.run_to_end(xs, folder=folder, timeout=VERDICT_SECONDS,
                                           preexec_fn=limit)
                    status = game.wait(0)
                    self.assertEqual(status, 0)
                    out = game.out()
                    self.assertIn("%s not OPENED: %s !\r\n" % (name, cause), out)
                    self.assertTrue(out.endswith(ERROR_LINE), out[-200:])
                    self.assertIn("zentrok: %s: %s" % (os.path.join(folder, name), cause),
                                  game.err())
                    self.assertEqual(read(score_path(folder)), TABLE)
                    self.assertTrue(stat.S_ISFIFO(os.stat(os.path.join(folder, name)).st_mode)
                                    or how != "fifo")
                    self.assertLess(time.monotonic() - start, VERDICT_SECONDS)


class PadHookOnADevice(GameTest):
    def test_a_device_is_refused_and_the_game_plays_on(self):
        with XSession() as xs, GameFolder() as folder:
            write(score_path(folder), TABLE)
            player = Player.start(self, xs, folder, ZENTROK_TEST_PAD_FIFO="/dev/zero")
            self.assertIn("ZENTROK_TEST_PAD_FIFO: /dev/zero is not a FIFO", player.game.err())
            self.assertEqual(player.play_through("PAD"), 0)


if __name__ == "__main__":
    unittest.main()
