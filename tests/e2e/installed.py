"""Installed copies of the game for the end-to-end tests: a DESTDIR install
of the build tree and the Debian package unpacked, and a run of the
installed program as a new player would start it."""

import os
import shutil
import subprocess
import tempfile

from game_run import WINDOW_TIMEOUT, Game
from scores import file_bytes, rows

BUILD_DIR = os.environ.get("ZENTROK_BUILD_DIR", "")
SOURCE_DIR = os.environ.get("ZENTROK_SOURCE_DIR", "")


def destdir_install(stage, prefix="/opt/zentrok"):
    """cmake --install into stage + prefix; returns that folder."""
    env = dict(os.environ, DESTDIR=stage)
    subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", prefix], env=env, check=True,
                   capture_output=True)
    return stage + prefix


def build_deb(out_dir, build_dir):
    """scripts/make-deb.sh; returns the package's path."""
    proc = subprocess.run([os.path.join(SOURCE_DIR, "scripts", "make-deb.sh"), out_dir, build_dir],
                          capture_output=True, text=True)
    if proc.returncode != 0:
        raise RuntimeError("make-deb.sh failed:\n" + proc.stdout + proc.stderr)
    return proc.stdout.strip().splitlines()[-1]


def player_env(xs_env, home):
    """A new player's environment: only HOME, no XDG folders set, no data
    folder named."""
    env = {k: v for k, v in xs_env.items()
           if not k.startswith("XDG_") and k != "ZENTROK_DATA"}
    env["HOME"] = home
    return env


def run_once(test, xs, binary, cwd, env, args=(), until=None, timeout=60):
    """Starts the game, waits for its window (with no terminal, as here, a
    failed start-up opens one that shows its log), then until until() holds
    when given, and ends it with SIGTERM.
    Returns (status, stdout, stderr, window seen)."""
    game = Game(test, xs, args, cwd=cwd, env=env, binary=binary)
    seen = xs.wait_for(lambda: xs.windows() != [] or game.poll() is not None, WINDOW_TIMEOUT, 0.1)
    window = game.poll() is None and seen
    if window and until is not None:
        test.assertTrue(xs.wait_for(until, timeout, 0.1), "the run never reached its end point")
    status = game.poll()
    if status is None:
        status = game.stop()
    return status, game.out(), game.err(), window


def scores(names_and_points):
    """A SCORE.DAT of (name, points) rows, best first."""
    return file_bytes(rows(*((name.encode(), points) for name, points in names_and_points)))


class TempDir:
    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="zentrok-install-")
        return self.path

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)
