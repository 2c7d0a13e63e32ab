"""Installed copies of the game for the end-to-end tests: a DESTDIR install
of the build tree and the Debian package unpacked, and a run of the
installed program as a new player would start it."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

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


def run_once(xs, binary, cwd, env, args=(), linger=0):
    """Starts the game, waits for its window (None when none came: the
    start-up failed), lets it run linger seconds more, ends it with SIGTERM.
    Returns (status, stdout, stderr, window seen)."""
    proc = subprocess.Popen([binary, *args], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        seen = xs.wait_for(lambda: xs.windows() != [] or proc.poll() is not None, 30)
        window = proc.poll() is None and seen
        if window and linger:
            time.sleep(linger)
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
        out, err = proc.communicate(timeout=30)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    return proc.returncode, out.decode("utf-8", "replace"), err.decode("utf-8", "replace"), window


def scores(names_and_points):
    """A SCORE.DAT: "001" and ten records, best first."""
    data = bytearray(b"001")
    for name, points in names_and_points:
        data += points.to_bytes(4, "little", signed=True) + (0).to_bytes(4, "little")
        data += name.encode().ljust(16, b"\0")
    return bytes(data)


class TempDir:
    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="zentrok-install-")
        return self.path

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)
