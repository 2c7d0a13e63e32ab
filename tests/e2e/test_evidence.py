"""What a failing end-to-end test saves: enough to find a fault seen once,
on a loaded machine, without seeing it again. A program that never showed
what the test waited for is most often waiting somewhere itself."""

import os
import shutil
import tempfile
import unittest

import game_run
from game_run import GameTest
from xsession import GameFolder, XSession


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


if __name__ == "__main__":
    unittest.main()
