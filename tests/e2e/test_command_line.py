"""The command line and the settings file, on the real program: what each
option does, --help, --version, an unknown option and bad values (exit
status, output, no window), the message without a display; the settings
file's keys, a bad line, and an option winning over the file."""

import os
import shutil
import tempfile
import unittest

from game_run import Game, GameTest
from installed import player_env, run_once
from player import Player
from xsession import BINARY, GameFolder, XSession, allegro_config, capture_levels, game_env

USAGE = "Usage: zentrok [OPTION]...\nTry 'zentrok --help' for more information.\n"
SOUNDS = "OK ! I'm loading sounds"
MUSIC = "Loading music..."
NO_CARD = "Damn ! No sound card !"

NO_SERVER = "Zentrok needs a graphical display (cannot open display :4711).\n"


def no_display_env():
    return {k: v for k, v in os.environ.items() if k != "DISPLAY"}


class Refused(GameTest):
    """Cases that end before any window: run without a display, so that an
    attempt to open one would show as the display message and status 1."""

    CASES = [
        # arguments, exit status, standard output (None: checked apart), standard error
        (["--help"], 0, None, ""),
        (["--version"], 0, "Zentrok 1.5\n", ""),
        (["--window", "--version"], 0, "Zentrok 1.5\n", ""),
        (["--bogus"], 2, "", "zentrok: unrecognized option '--bogus'\n" + USAGE),
        (["-f"], 2, "", "zentrok: unrecognized option '-f'\n" + USAGE),
        (["now"], 2, "", "zentrok: unexpected argument 'now'\n" + USAGE),
        (["--scale", "22"], 2, "",
         "zentrok: invalid argument '22' for '--scale': not a whole number from 1 to 21\n" + USAGE),
        (["--scale=big"], 2, "",
         "zentrok: invalid argument 'big' for '--scale': not a whole number from 1 to 21\n" + USAGE),
        (["--scale"], 2, "", "zentrok: option '--scale' requires an argument N\n" + USAGE),
        (["--nosound=yes"], 2, "", "zentrok: option '--nosound' doesn't allow an argument\n" + USAGE),
        (["--data", "/no/such/folder"], 2, "",
         "zentrok: invalid argument '/no/such/folder' for '--data': not a folder\n" + USAGE),
        ([], 1, "", "Zentrok needs a graphical display (DISPLAY is not set).\n"),
    ]

    def test_cases(self):
        for args, status, out, err in self.CASES:
            with self.subTest(args=args):
                game = Game(self, None, args, env=no_display_env())
                self.assertEqual((game.wait(), game.err()), (status, err))
                if out is not None:
                    self.assertEqual(game.out(), out)

    def test_help_names_options_keys_and_this_players_files(self):
        home = tempfile.mkdtemp(prefix="zentrok-home-")
        self.addCleanup(shutil.rmtree, home, True)
        env = dict(player_env(no_display_env(), home), XDG_CONFIG_HOME="/somewhere/config")
        game = Game(self, None, ["--help"], env=env)
        self.assertEqual(game.wait(), 0)
        out = game.out()
        self.assertTrue(out.startswith("Usage: zentrok [OPTION]...\n"))
        for shown in ("--fullscreen", "--window", "--scale N", "--aspect", "--no-aspect",
                      "--nosound", "--nomusic", "--data DIR", "--help", "--version", "Space",
                      home + "/.local/share/zentrok/SCORE.DAT",
                      "/somewhere/config/zentrok/zentrok.cfg"):
            self.assertIn(shown, out)
        self.assertEqual(os.listdir(home), [], "--help makes nothing")


    def test_a_start_without_a_window_gives_the_reason(self):
        """The display that cannot be opened: the message names it, exit
        status 1, whatever system the game library's own configuration
        names (the library runs without a system of its own, so the line
        plays no part and must not be blamed)."""
        # the player's ~/.allegrorc, or None; standard error
        cases = [
            (None, NO_SERVER),
            ("[system]\nsystem = nope\n", NO_SERVER),
            ("[sound]\ndigi_card = 0\n[system]\nsystem = LNXC\n", NO_SERVER),
            ("[system]\nsystem = XWIN\n", NO_SERVER),
        ]
        for allegrorc, err in cases:
            with self.subTest(allegrorc=allegrorc):
                home = tempfile.mkdtemp(prefix="zentrok-home-")
                self.addCleanup(shutil.rmtree, home, True)
                if allegrorc is not None:
                    with open(os.path.join(home, ".allegrorc"), "w") as f:
                        f.write(allegrorc)
                game = Game(self, None, env=dict(no_display_env(), DISPLAY=":4711", HOME=home))
                self.assertEqual((game.wait(), game.err()), (1, err))


class Effects(GameTest):
    """Options and settings that start the game, and what each changes in
    its loading log. The sound is captured to a file (a sound card)."""

    def run_game(self, xs, folder, args=(), settings=None, **kw):
        home = tempfile.mkdtemp(prefix="zentrok-home-")
        self.addCleanup(shutil.rmtree, home, True)
        if kw.get("no_device"):
            allegro_config(home, no_device=True)
        else:
            allegro_config(home, capture=os.path.join(home, "capture.raw"))
        env = game_env(xs.env, folder, HOME=home)
        if settings is not None:
            cfg = os.path.join(env["XDG_CONFIG_HOME"], "zentrok", "zentrok.cfg")
            os.makedirs(os.path.dirname(cfg), exist_ok=True)
            with open(cfg, "w") as f:
                f.write(settings)
        return run_once(self, xs, BINARY, folder, env, args)

    CASES = [
        # arguments, settings file, (sounds loaded, music loaded), standard error
        ([], None, (True, True), ""),
        (["--nosound"], None, (False, True), ""),
        (["--nomusic"], None, (True, False), ""),
        (["--nosound", "--nomusic"], None, (False, False), ""),
        (["--window", "--scale", "2", "--no-aspect"], None, (True, True), ""),
        (["--fullscreen", "--aspect", "--scale=1"], None, (True, True), ""),
        ([], "# mine\nsound = no\n", (False, True), ""),
        ([], "music = off  # quiet\n", (True, False), ""),
        ([], "sound = no\nmusic = no\n", (False, False), ""),
        ([], "sound = never\n", (True, True),
         "CFG line 1: sound = \"never\" is not yes or no; using yes\n"),
        ([], "\nnot a setting\nmusic = no\n", (True, False),
         "CFG line 2: \"not a setting\" is not \"key = value\"; the line is ignored\n"),
        # an option wins over the file
        (["--nosound"], "sound = yes\n", (False, True), ""),
    ]

    def test_cases(self):
        with XSession() as xs:
            for args, settings, (sounds, music), err in self.CASES:
                with self.subTest(args=args, settings=settings), GameFolder() as folder:
                    status, out, got_err, window = self.run_game(xs, folder, args, settings)
                    cfg = os.path.join(os.path.dirname(folder), "config", "zentrok", "zentrok.cfg")
                    self.assertEqual(status, 0, got_err)
                    self.assertTrue(window)
                    self.assertEqual(SOUNDS in out, sounds, out)
                    self.assertEqual(MUSIC in out, music, out)
                    self.assertNotIn(NO_CARD, out)
                    self.assertEqual(got_err, err.replace("CFG", cfg))

    def test_with_sound_and_music_off_no_sound_device_is_opened(self):
        with XSession() as xs, GameFolder() as folder:
            # A machine without a sound card: with both off, nothing says so.
            status, out, _, _ = self.run_game(xs, folder, ["--nosound", "--nomusic"], no_device=True)
            self.assertNotIn(NO_CARD, out)
            status, out, _, _ = self.run_game(xs, folder, ["--nosound"], no_device=True)
            self.assertIn(NO_CARD, out)

    def test_the_songs_play_from_another_folder_and_not_with_nomusic(self):
        """The patch list is found in the data folder, wherever the game is
        started: the title song is heard. With --nomusic the menu is silent,
        for as long as the capture holds two seconds of the menu."""
        with XSession() as xs, GameFolder() as folder:
            for args, heard in (([], True), (["--nomusic"], False)):
                with self.subTest(args=args):
                    home = tempfile.mkdtemp(prefix="zentrok-home-")
                    self.addCleanup(shutil.rmtree, home, True)
                    capture = os.path.join(home, "capture.raw")
                    allegro_config(home, capture=capture)
                    game = self.start(xs, args, cwd="/", env=game_env(xs.env, folder, HOME=home))
                    Player(self, game).at_menu()
                    at_menu = len(capture_levels(capture))
                    # The capture's own length: a loaded machine loses audio.
                    listened = lambda: len(capture_levels(capture)) >= at_menu + 8  # 0.25 s each
                    loud = lambda: max(capture_levels(capture), default=0) > 500
                    xs.wait_for(lambda: loud() or (not heard and listened()), 60, 0.25)
                    loudest = max(capture_levels(capture), default=0)
                    self.assertEqual(game.stop(), 0)
                    if heard:
                        self.assertGreater(loudest, 500, "the title song is playing")
                    else:
                        self.assertTrue(listened(), "two seconds of the menu captured")
                        self.assertLess(loudest, 50, "silence")

    def test_the_data_folder_named_by_option_or_variable(self):
        with XSession() as xs, GameFolder() as folder, GameFolder(("ZENTROK.DAT",)) as partial:
            env = game_env(xs.env, folder)
            # --data wins over ZENTROK_DATA; each is used even when it lacks files.
            status, out, _, window = run_once(self, xs, BINARY, "/", env, ["--data", partial])
            self.assertIn("ZENTROK1.DAT not FOUND !", out)
            self.assertTrue(window, "with no terminal, the log's window")
            status, out, _, window = run_once(self, xs, BINARY, "/", dict(env, ZENTROK_DATA=partial))
            self.assertIn("ZENTROK1.DAT not FOUND !", out)
            rel = os.path.relpath(folder, os.path.dirname(partial))
            status, out, err, window = run_once(self, xs, BINARY, os.path.dirname(partial),
                                                dict(env, ZENTROK_DATA=partial), ["--data", rel])
            self.assertTrue(window, out + err)


if __name__ == "__main__":
    unittest.main()
