"""Installed copies of the game for the end-to-end tests: a DESTDIR install
of the build tree and the Debian package unpacked, and a run of the
installed program as a new player would start it."""

import glob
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


def git(folder, *args):
    return subprocess.run(["git", "-C", folder] + list(args), capture_output=True, text=True,
                          check=True).stdout.strip()


def clean_clone(dest):
    """A clone of the source tree's repository in dest, checked out at the
    tracked files as they are now (a commit of them that git stash create
    makes, when they differ from HEAD)."""
    state = git(SOURCE_DIR, "stash", "create") or git(SOURCE_DIR, "rev-parse", "HEAD")
    subprocess.run(["git", "clone", "-q", "--shared", "--no-checkout", SOURCE_DIR, dest],
                   check=True)
    git(dest, "checkout", "-q", "--detach", state)
    return dest


def build_package(test, folder, env=None, jobs=4):
    """dpkg-buildpackage -us -uc -b in a clean clone made in folder/src; its
    output kept as the test's evidence. Returns {package name: .deb path}."""
    src = clean_clone(os.path.join(folder, "src"))
    env = dict(env if env is not None else os.environ, DEB_BUILD_OPTIONS="parallel=%d" % jobs)
    proc = subprocess.run(["dpkg-buildpackage", "-us", "-uc", "-b"], cwd=src, env=env,
                          capture_output=True, text=True)
    test.keep_text("dpkg-buildpackage-%s.txt" % os.path.basename(folder),
                   proc.stdout + proc.stderr)
    test.assertEqual(proc.returncode, 0, "dpkg-buildpackage failed:\n" + proc.stderr[-3000:])
    return {os.path.basename(deb).split("_")[0]: deb
            for deb in glob.glob(os.path.join(folder, "*.deb"))}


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
