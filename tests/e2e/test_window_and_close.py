"""The game's window, and the ways a player ends the program from it: a
close request through the window manager, SIGTERM, SIGINT. Each ends through
the normal shutdown: closing screen, SCORE.DAT saved, exit status 0."""

import os
import signal
import subprocess
import unittest

from test_failed_startup import CLOSING
from xsession import BINARY, GameFolder, XSession, game_env, stop


class Window(unittest.TestCase):
    def start(self, xs, folder):
        proc = subprocess.Popen([BINARY], cwd=folder, env=game_env(xs.env, folder), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        found = xs.wait_for(lambda: xs.windows() != [], 30)
        self.assertTrue(found, "the window did not appear")
        return proc

    def assert_normal_shutdown(self, proc, folder, status):
        self.assertEqual(status, 0)
        out = proc.stdout.read().decode("utf-8")
        # From the clear on: the colour before it is whatever the log left.
        self.assertTrue(out.endswith("".join(CLOSING[1:])), out[-400:])
        self.assertEqual(os.path.getsize(os.path.join(folder, "SCORE.DAT")), 243)

    def test_largest_whole_scale_that_fits_the_desktop(self):
        for screen, size in (("1024x768x24", (960, 600)), ("1920x1080x24", (1600, 1000)),
                             ("800x600x24", (640, 400)), ("640x480x24", (320, 200))):
            with self.subTest(screen=screen), XSession(screen) as xs, GameFolder() as folder:
                proc = self.start(xs, folder)
                (window,) = xs.windows()
                self.assertEqual(xs.geometry(window), size)
                stop(proc)

    def test_close_request_through_the_window_manager(self):
        with XSession() as xs, GameFolder() as folder:
            proc = self.start(xs, folder)
            xs.run(["wmctrl", "-c", "Zentrok"], check=True)
            self.assert_normal_shutdown(proc, folder, proc.wait(20))

    def test_signals_end_through_shutdown(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name), XSession() as xs, GameFolder() as folder:
                proc = self.start(xs, folder)
                self.assert_normal_shutdown(proc, folder, stop(proc, sig))


if __name__ == "__main__":
    unittest.main()
