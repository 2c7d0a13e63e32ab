"""An X server of the test's own (Xvfb, with a window manager) and the game
binary run inside it, for end-to-end tests of the real program."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

BINARY = os.environ.get("ZENTROK_BINARY", "")
DATA_DIR = os.environ.get("ZENTROK_DATA_DIR", "")
DATA_FILES = ("ZENTROK.DAT", "ZENTROK1.DAT", "ZENTROK2.DAT", "default.cfg")


class XSession:
    """Xvfb on a free display, openbox on it; env gives DISPLAY."""

    def __init__(self, size="1024x768x24", window_manager=True):
        self.size = size
        self.window_manager = window_manager
        self.procs = []

    def __enter__(self):
        r, w = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", self.size, "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        self.procs.append(xvfb)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(r)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        if self.window_manager:
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.procs.append(wm)
            self.wait_for(lambda: self.run(["wmctrl", "-m"]).returncode == 0, 10)
        return self

    def __exit__(self, *exc):
        for p in reversed(self.procs):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()

    def run(self, argv, **kw):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, **kw)

    @staticmethod
    def wait_for(predicate, timeout, step=0.05):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if predicate():
                return True
            time.sleep(step)
        return False

    def windows(self, name="^Zentrok$"):
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", name]).stdout.split()
        return [int(w) for w in out]

    def geometry(self, window):
        out = self.run(["xdotool", "getwindowgeometry", "--shell", str(window)]).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def screenshot(self, path):
        xwd = subprocess.run(["xwd", "-root", "-silent", "-display", self.display],
                             capture_output=True, check=True).stdout
        subprocess.run(["convert", "xwd:-", path], input=xwd, check=True)


class GameFolder:
    """A temporary copy of the data folder to run the game in, so that its
    SCORE.DAT is the test's own."""

    def __init__(self, files=DATA_FILES):
        self.files = files

    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="zentrok-e2e-")
        for name in self.files:
            src = os.path.join(DATA_DIR, name)
            if os.path.exists(src):
                shutil.copy(src, self.path)
        return self.path

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)


def stop(proc, sig=signal.SIGTERM, timeout=10):
    proc.send_signal(sig)
    return proc.wait(timeout)
