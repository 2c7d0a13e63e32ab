"""What a failing end-to-end test saves: enough to find a fault seen once,
on a loaded machine, without seeing it again. A program that never showed
what the test waited for is most often waiting somewhere itself."""

import os
import shutil
import tempfile
import unittest

import game_run
from game_run import GameTest
import xsession
from xsession import GameFolder, XSession, game_env


class Evidence(GameTest):
    def setUp(self):
        super().setUp()
        self.evidence = tempfile.mkdtemp(prefix="zentrok-evidence-")
        self.addCleanup(shutil.rmtree, self.evidence, True)
        saved, game_run.FAILURES = game_run.FAILURES, self.evidence
        self.addCleanup(setattr, game_run, "FAILURES", saved)

    def read(self, folder, name):
        with open(os.path.join(folder, name), "rb") as f:
            return f.read().decode("utf-8", "replace")

    def test_a_program_still_running_leaves_its_threads_its_windows_and_its_screen(self):
        with XSession() as xs, GameFolder(files=()) as folder:
            # A failed start-up with no terminal waits in its window for a key.
            game = self.start(xs, folder=folder)
            game.wait_for_window()
            message = self.save_evidence()
            self.answer_log_window(game)
            self.assertEqual(game.wait(), 0)
        saved = os.path.join(self.evidence, self.id(), "1")
        self.assertIn("evidence in " + saved, message)
        self.assertIn("ZENTROK.DAT not FOUND !", self.read(saved, "run1-console.txt"))
        # Where it waits, by name: the binary keeps its symbols for this.
        self.assertIn("backend_console_key", self.read(saved, "run1-threads.txt"))
        self.assertIn('"Zentrok": ("zentrok" "Zentrok")', self.read(saved, "display1-windows.txt"))
        with open(os.path.join(saved, "display1.png"), "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

    def test_a_run_that_would_read_a_real_home_fails_before_it_starts(self):
        """A program started with the real home, or with none (it would take
        the password file's), fails its test before it runs, and so does an
        X session; the harness's own home passes."""
        real = xsession.REAL_HOMES[0]
        with GameFolder(files=()) as folder:
            base = game_env(dict(os.environ), folder)
            no_home = {k: v for k, v in base.items() if k != "HOME"}
            for name, env in (("HOME", dict(base, HOME=real)),
                              ("XDG_CONFIG_HOME", dict(base, XDG_CONFIG_HOME=real + "/.config")),
                              ("XDG_CACHE_HOME", dict(base, XDG_CACHE_HOME=real + "/.cache")),
                              ("no HOME", no_home)):
                with self.subTest(name):
                    self.assertIsNotNone(xsession.real_home_reached(env))
                    with self.assertRaises(self.failureException) as caught:
                        self.start(None, ["--version"], env=env)
                    self.assertIn("would read a real home", str(caught.exception))
            self.assertEqual(self.runs, [], "no program was started")
            self.assertIsNone(xsession.real_home_reached(base))
            self.assertNotIn(os.path.realpath(os.environ["HOME"]), xsession.REAL_HOMES)
            saved = os.environ["HOME"]
            self.addCleanup(os.environ.__setitem__, "HOME", saved)
            os.environ["HOME"] = real
            with self.assertRaises(RuntimeError):
                XSession().__enter__()


if __name__ == "__main__":
    unittest.main()
