"""The score file as the end-to-end tests build and expect it, and a player
who drives the real program to each screen where a score can be lost."""

import os
import shutil
import struct
import subprocess
import tempfile
import time

from xsession import BINARY, DATA_DIR, Picture, allegro_config, game_env, game_palette

ENTRIES = 10
NAME_BYTES = 16


def record(score, ratio, name16):
    return struct.pack("<ii", score, ratio) + name16


def field(name):
    return (name + b"\0" * NAME_BYTES)[:NAME_BYTES]


def table_of(score, name=b"Anonymous"):
    """Ten entries of one score: the starting table of every case."""
    return [[score, 0, field(name)] for _ in range(ENTRIES)]


def file_bytes(table):
    return b"001" + b"".join(record(s, r, n) for s, r, n in table)


def insert(table, name, score, ratio=0):
    """The hall of fame's insert rule: below every score not less than the
    new one; the name with its zero byte over the field that was there."""
    table = [list(e) for e in table]
    p = next((i for i, e in enumerate(table) if e[0] < score), ENTRIES)
    if p == ENTRIES:
        return table
    for i in range(ENTRIES - 1, p, -1):
        table[i] = list(table[i - 1])
    n = name[:NAME_BYTES]
    copied = n + b"\0" if len(n) < NAME_BYTES else n
    table[p] = [score, ratio, copied + table[p][2][len(copied):]]
    return table


def score_path(folder):
    """Where the game keeps SCORE.DAT when run on a GameFolder with
    game_env: the player's data folder, which is the GameFolder itself."""
    return os.path.join(folder, "SCORE.DAT")


def read(path):
    with open(path, "rb") as f:
        return f.read()


PAL = game_palette(os.path.join(DATA_DIR, "ZENTROK.DAT")) if DATA_DIR else None


class Player:
    """The real program in folder, in the X session xs, driven as a person
    drives it. argv_prefix runs it under another program (valgrind, setpriv)."""

    def __init__(self, test, xs, folder, argv_prefix=(), home=None):
        self.test, self.xs, self.folder = test, xs, folder
        if home is None:
            home = tempfile.mkdtemp(prefix="zentrok-home-")
            os.chmod(home, 0o777)
            test.addCleanup(shutil.rmtree, home, True)
        allegro_config(home, no_device=True)
        os.chmod(os.path.join(home, ".allegrorc"), 0o644)
        self.proc = subprocess.Popen(
            list(argv_prefix) + [BINARY], cwd=folder, env=game_env(xs.env, folder, HOME=home),
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        test.addCleanup(self.close)
        test.assertTrue(xs.wait_for(lambda: xs.windows() != [] or self.proc.poll() is not None,
                                    120), "no window")
        test.assertIsNone(self.proc.poll(), "the game ended at start-up")
        (self.window,) = xs.windows()
        xs.run(["xdotool", "windowactivate", "--sync", str(self.window)])
        self.wait_for(68, (55, 80, 270, 110), "the menu")

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.communicate()

    def shows(self, colour_index, box, at_least=20):
        return Picture(self.xs, self.window).count(PAL[colour_index], *box) >= at_least

    def wait_for(self, colour_index, box, what, timeout=60, at_least=20):
        end = time.monotonic() + timeout
        while not self.shows(colour_index, box, at_least):
            self.test.assertLess(time.monotonic(), end, "never showed " + what)
            time.sleep(0.2)

    def key(self, keysym):
        self.xs.run(["xdotool", "windowactivate", "--sync", str(self.window)])
        self.xs.key(keysym)

    def to_game(self):
        self.key("Return")
        self.wait_for(11, (126, 0, 200, 14), "the status line")
        time.sleep(0.5)

    def to_game_over(self):
        self.to_game()
        self.key("Escape")
        self.wait_for(40, (100, 38, 220, 75), "the game-over screen")
        time.sleep(0.5)

    def to_name_entry(self):
        self.to_game_over()
        self.key("space")
        self.wait_for(12, (90, 50, 230, 66), "the name entry")
        time.sleep(0.3)

    def type_name(self, text):
        self.xs.run(["xdotool", "windowactivate", "--sync", str(self.window)])
        self.xs.type_text(text)
        time.sleep(0.3)

    def enter_name(self, text):
        """Types the name and Enter: the hall of fame that follows shows."""
        self.type_name(text)
        self.key("Return")
        self.wait_for(15, (120, 0, 200, 18), "the hall of fame")

    def leave_hall_of_fame_and_quit(self):
        time.sleep(0.6)
        self.key("space")
        self.wait_for(68, (55, 80, 270, 110), "the menu again")
        time.sleep(0.3)
        self.key("Escape")
        return self.finish()

    def quit_by(self, how):
        """One of the four quit requests: the window's close button, SIGINT,
        SIGTERM or SIGHUP."""
        if how == "close":
            self.xs.run(["wmctrl", "-i", "-c", str(self.window)])
        else:
            self.proc.send_signal(getattr(__import__("signal"), how))
        return self.finish()

    def finish(self, timeout=120):
        out, err = self.proc.communicate(timeout=timeout)
        self.out = out.decode("utf-8", "replace")
        self.err = err.decode("utf-8", "replace")
        return self.proc.returncode

    def kill(self):
        self.proc.kill()
        return self.finish()
