"""The start-up log of the resource catalogue, byte for byte, with a sound
card and without; and a resource that does not load, which ends the
start-up the way a missing data file does."""

import os
import shutil
import subprocess
import tempfile
import unittest

from game_run import GameTest
from player import Player, notice_shown
from test_failed_startup import BANNER, CLOSING, ERROR_LINE, sgr
from xsession import GameFolder, XSession, allegro_config, game_env

# The failed start-ups run under valgrind: nothing may leak, nothing may be
# read or written out of bounds. The game library's sound drivers keep
# allocations of their own, which the suppressions name.
VALGRIND = ["valgrind", "-q", "--leak-check=full", "--show-leak-kinds=definite",
            "--errors-for-leak-kinds=definite", "--error-exitcode=99",
            "--suppressions=" + os.path.join(os.path.dirname(__file__), "allegro.supp")]

WHITE = 97
START = "\x1b[2J\x1b[H" + sgr(WHITE) + sgr(WHITE, 41) + BANNER + "\r\n" + sgr(WHITE)
FONTS = sgr(WHITE) + "Fonts 1,2 - OK\r\n"
IMAGES = "Loading images >" + "+" * 16 + "<\r\n"
SOUNDS = sgr(WHITE) + "OK ! I'm loading sounds *-={:-)K :-D" + "\r\n"
MUSIC = "Loading music...oOo."
NO_SOUND = sgr(91) + "Damn ! No sound card !\r\n" + sgr(WHITE) + "\r\n"
# The closing screen after a normal run: the log left the text white.
CLOSING_AFTER_LOG = sgr(WHITE) + "".join(CLOSING[1:])


class LoadingLog(GameTest):
    def run_until_window(self, xs, folder, home, told=None):
        """The console output of a run up to its window (to its title menu,
        whose notice shows, or not, as told says: None does not look)."""
        game = self.start_with_window(xs, folder=folder, env=game_env(xs.env, folder, HOME=home))
        if told is not None:
            player = Player(self, game)
            menu = player.at_menu()
            if told:
                player.wait_for(notice_shown, "the notice over the menu")
            else:
                self.assertFalse(notice_shown(menu), "a notice over the menu")
        self.assertEqual(game.stop(), 0)
        return game.out()

    def home(self):
        home = tempfile.mkdtemp(prefix="zentrok-home-")
        self.addCleanup(shutil.rmtree, home, True)
        return home

    def test_log_with_and_without_a_sound_card(self):
        with XSession() as xs:
            for sound in (True, False):
                with self.subTest(sound=sound), GameFolder() as folder:
                    home = self.home()
                    if sound:
                        allegro_config(home, capture=os.path.join(home, "capture.raw"))
                    else:
                        allegro_config(home, no_device=True)
                    # Without a card a player without a terminal is told in the window.
                    out = self.run_until_window(xs, folder, home, told=not sound)
                    middle = SOUNDS + MUSIC if sound else NO_SOUND
                    self.assertEqual(out, START + FONTS + IMAGES + middle + CLOSING_AFTER_LOG)


class ResourceThatDoesNotLoad(GameTest):
    """Each ends with its message, the key, the closing screen and the error
    line: no window, no SCORE.DAT, exit status 0, no crash."""

    def damage(self, folder, how):
        path = os.path.join(folder, how[0])
        if how[1] == "garbage":
            with open(path, "wb") as f:
                f.write(b"this is not a TrueType font\n" * 40)
        else:  # drop one object from the datafile
            subprocess.run(["dat", "-d", path, how[1]], check=True, capture_output=True)

    CASES = [
        # what is damaged, the log up to the failure, the name reported
        (("ZENTROK2.DAT", "garbage"), sgr(WHITE) + "Fonts ", "Zentrok2.dat"),
        (("ZENTROK1.DAT", "garbage"), sgr(WHITE) + "Fonts 1,", "Zentrok1.dat"),
        (("ZENTROK.DAT", "Minca"), FONTS + "Loading images >" + "+" * 13, "Zentrok.dat#Minca"),
        (("ZENTROK.DAT", "Music3"), FONTS + IMAGES + SOUNDS + "Loading music...oO",
         "Zentrok.dat#Music3"),
    ]

    def test_each_failure_takes_the_failed_start_up_path(self):
        with XSession(window_manager=False) as xs:
            for how, log, name in self.CASES:
                with self.subTest(damaged=how), GameFolder() as folder:
                    home = tempfile.mkdtemp(prefix="zentrok-home-")
                    self.addCleanup(shutil.rmtree, home, True)
                    allegro_config(home, capture=os.path.join(home, "capture.raw"))
                    self.damage(folder, how)
                    game = self.run_to_end(xs, folder=folder, argv_prefix=VALGRIND,
                                           env=game_env(xs.env, folder, HOME=home))
                    self.assertEqual(game.poll(), 0, game.err()[-2000:])
                    out = game.out()
                    expected = (START + log + "\r\n" + sgr(91, blink=True) + name +
                                " not LOADED !\r\n" +
                                "!!!!! ERROR !!!! - Press any key to continue !" + sgr(37) +
                                "".join(CLOSING) + ERROR_LINE)
                    self.assertEqual(out, expected)
                    self.assertFalse(os.path.exists(os.path.join(folder, "SCORE.DAT")))

    def test_a_cut_datafile_never_crashes(self):
        # Wherever the file is cut, the start-up either reports the first
        # object it cannot load, or (a cut inside the last song, which the
        # game library reads as a shorter song) starts the game.
        with XSession(window_manager=False) as xs:
            for fraction in (0.05, 0.3, 0.5, 0.8, 0.97, 0.999):
                with self.subTest(fraction=fraction), GameFolder() as folder:
                    path = os.path.join(folder, "ZENTROK.DAT")
                    with open(path, "r+b") as f:
                        f.truncate(int(os.path.getsize(path) * fraction))
                    home = tempfile.mkdtemp(prefix="zentrok-home-")
                    self.addCleanup(shutil.rmtree, home, True)
                    allegro_config(home, no_device=True)
                    game = self.start(xs, folder=folder, env=game_env(xs.env, folder, HOME=home))
                    started = xs.wait_for(lambda: game.poll() is not None or xs.windows(), 180)
                    self.assertTrue(started, "neither a window nor the end")
                    # The log is on the console before any window, the game's
                    # or (with no terminal, as here) the one that shows the log.
                    if game.poll() is None and "not LOADED" not in game.out():
                        self.assertEqual(game.stop(), 0)
                        out = game.out()
                        self.assertNotIn("not LOADED", out)
                    else:
                        self.answer_log_window(game)
                        self.assertEqual(game.wait(), 0)
                        out = game.out()
                        self.assertIn(" not LOADED !\r\n", out)
                        self.assertTrue(out.endswith("".join(CLOSING) + ERROR_LINE))


if __name__ == "__main__":
    unittest.main()
