#!/usr/bin/env python3
"""A load run of the player's files: COPIES copies of the real program share
one home folder (one SCORE.DAT, one replays folder, one zentrok.cfg), each in
an X server of its own and driven by its test pad (menu, game, game over,
hall of fame, Quit) with its name typed on its keyboard, while KILLS of them
are killed with SIGKILL: one, chosen at start, a moment after its name's
Enter (while its entry is saved), the others at random moments of the first
WINDOW seconds, each taking one of the copies still running. The name
entries are taken one copy at a time, so the order of the entries, and so
the table they must give, is known.

Afterwards, and after one more start of the program (which removes what
killed writes left):
  - SCORE.DAT is a valid 243-byte table, byte for byte the start table with
    every entry saved inserted in order (so every survivor's entry that the
    table's ten places hold), a copy killed while its entry was being taken
    having saved it or not (either is accepted);
  - one replay per finished game (and at most one for each copy killed after
    its game), each a whole replay (none unreadable), the same-second,
    same-score, same-name ones kept under names of their own;
  - no partial file anywhere in the home folder.

  python3 tests/load_copies.py build/zentrok data [--copies 20 --kills 6 --seed N]

Not run by make test (under a minute, 40 processes); its figures go in
the notes of the work that changes the player's files."""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "e2e"))


def parse():
    p = argparse.ArgumentParser()
    p.add_argument("binary")
    p.add_argument("data")
    p.add_argument("--copies", type=int, default=20)
    p.add_argument("--kills", type=int, default=6)
    p.add_argument("--seed", type=int, default=int(time.time()))
    p.add_argument("--window", type=float, default=12.0,
                   help="kills fall at random within this many seconds of the start")
    return p.parse_args()


ARGS = parse()
os.environ["ZENTROK_BINARY"] = os.path.abspath(ARGS.binary)
os.environ["ZENTROK_DATA_DIR"] = os.path.abspath(ARGS.data)
os.environ.setdefault("ZENTROK_BUILD_DIR", os.path.dirname(os.path.abspath(ARGS.binary)))

from game_run import Game  # noqa: E402
from player import Keys, Pad, Player, on  # noqa: E402
from scores import ENTRIES, file_bytes, insert, read, table_of, write  # noqa: E402
from xsession import XSession, allegro_config, sound_env  # noqa: E402

START = table_of(-1)


class Driver:
    """What player.Player asks of its test: the runs, and a failure that
    ends this copy's thread."""

    def __init__(self):
        self.runs = []

    def fail(self, msg=None):
        raise AssertionError(msg)

    def assertEqual(self, a, b, msg=None):
        if a != b:
            raise AssertionError(msg or "%r != %r" % (a, b))

    def addCleanup(self, *a):
        pass


class Copy:
    def __init__(self, n, home, entry_lock, sequence, order):
        self.n, self.home, self.entry_lock = n, home, entry_lock
        self.sequence, self.order = sequence, order
        self.name = "C%02d" % n
        self.phase = "starting"  # ... "entering" (its entry in flight), "entered", "done"
        self.killed = False
        self.kill_at_entry = False  # killed a moment after its Enter, while it saves
        self.status = None
        self.error = None
        self.game = None

    def env(self, xs, fifo):
        return dict(xs.env, HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, "data"),
                    XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                    ZENTROK_DATA=os.environ["ZENTROK_DATA_DIR"], ZENTROK_TEST_PAD_FIFO=fifo,
                    **sound_env(self.home))

    def run(self):
        driver = Driver()
        try:
            with XSession() as xs:
                fifo = os.path.join(tempfile.mkdtemp(prefix="zentrok-pad-"), "pad")
                os.mkfifo(fifo)
                self.game = Game(driver, xs, cwd="/", env=self.env(xs, fifo))
                player = Player(driver, self.game)
                player.at_menu()
                pad = Pad(fifo)
                pad.send("attach")
                player.inputs = pad
                self.phase = "menu"
                player.tap_until("a", on("game"), "the game")  # until the pad is picked up
                self.phase = "game"
                player.to_game_over()
                player.inputs.tap(pad.any)
                player.wait_for(on("name_entry"), "the name entry")
                keys = Keys(xs)
                player.inputs = keys
                keys.type(self.name)
                with self.entry_lock:
                    if self.killed:
                        return
                    self.phase = "entering"
                    self.sequence.append(self.name)
                    keys.tap("Return")
                    if self.kill_at_entry:
                        time.sleep(random.uniform(0, 0.05))
                        self.kill()
                        return
                    player.wait_for(on("hall_of_fame"), "the hall of fame")
                    self.phase = "entered"
                    self.order.append(self.name)
                player.inputs = pad
                player.leave_hall_of_fame()
                self.phase = "menu again"
                pad.down(pad.back)  # held until the program ends: Quit
                self.status = self.game.wait(120)
                self.phase = "done"
        except Exception as e:  # noqa: BLE001
            if not self.killed:
                self.error = "%s (in %s)%s" % (e, self.phase, self.keep_evidence())
        finally:
            if self.game:
                self.game.end()

    def keep_evidence(self):
        """The run's console output and standard error, and its process's
        threads, kept in the home folder; the lines that say where."""
        if not self.game:
            return ""
        where = os.path.join(self.home, "evidence", self.name)
        os.makedirs(where, exist_ok=True)
        shutil.copy(self.game.out_path, where)
        shutil.copy(self.game.err_path, where)
        if self.game.proc.poll() is None:
            with open(os.path.join(where, "stacks.txt"), "w") as f:
                subprocess.run(["gdb", "-p", str(self.game.proc.pid), "-batch", "-ex",
                                "thread apply all bt"], stdout=f, stderr=subprocess.STDOUT)
        return "; evidence in " + where

    def kill(self):
        self.killed = True
        game = self.game
        if game and game.proc.poll() is None:
            game.proc.send_signal(signal.SIGKILL)


def expected_tables(sequence, in_flight):
    """Every table the saves could have left: the entries in the order they
    were taken, with each in-flight one there or not."""
    tables = []
    for mask in range(1 << len(in_flight)):
        kept = [n for n in sequence if n not in in_flight or (mask >> in_flight.index(n)) & 1]
        t = START
        for name in kept:
            t = insert(t, name.encode(), 0)
        tables.append(file_bytes(t))
    return tables


def main():
    random.seed(ARGS.seed)
    home = tempfile.mkdtemp(prefix="zentrok-load-home-")
    allegro_config(home, no_device=True)
    score = os.path.join(home, "data", "zentrok", "SCORE.DAT")
    os.makedirs(os.path.dirname(score))
    write(score, file_bytes(START))

    lock, sequence, order = threading.Lock(), [], []
    copies = [Copy(n, home, lock, sequence, order) for n in range(1, ARGS.copies + 1)]
    threads = [threading.Thread(target=c.run) for c in copies]
    began = time.monotonic()
    for t in threads:
        t.start()
        time.sleep(0.25)  # the windows open one after another, as a person starts them
    # One copy dies while its entry is saved; the others at random moments,
    # each moment taking one of the copies still running.
    at_entry = random.choice(copies)
    at_entry.kill_at_entry = True
    in_flight = [at_entry.name]
    moments = sorted(random.uniform(2, ARGS.window) for _ in range(ARGS.kills - 1))
    for at in moments:
        time.sleep(max(0, began + at - time.monotonic()))
        running = [c for c in copies if not c.killed and not c.kill_at_entry and c.game
                   and c.game.proc.poll() is None]
        if not running:
            break
        c = random.choice(running)
        # Whatever the copy is doing: also while its entry is being saved.
        phase = c.phase
        c.kill()
        if phase == "entering" and c.name not in in_flight:
            in_flight.append(c.name)
        print("killed %s at %.1f s, in %s" % (c.name, time.monotonic() - began, phase))
    for t in threads:
        t.join()
    took = time.monotonic() - began

    # One more start removes what the killed writes left behind.
    with XSession() as xs:
        d = Driver()
        last = Game(d, xs, cwd="/", env=Copy(0, home, lock, [], []).env(xs, "/nonexistent"))
        Player(d, last).at_menu()
        last.stop()
        last.end()

    faults = []
    survivors = [c for c in copies if not c.killed]
    for c in copies:
        if c.error:
            faults.append("%s: %s" % (c.name, c.error))
        if not c.killed and c.status != 0:
            faults.append("%s ended with status %r" % (c.name, c.status))
    saved = read(score)
    if len(saved) != 243 or not saved.startswith(b"001"):
        faults.append("SCORE.DAT is %d bytes, not a table" % len(saved))
    elif saved not in expected_tables(sequence, in_flight):
        faults.append("SCORE.DAT is not the table of the entries in order %s" % sequence)
    missing = [c.name for c in survivors if c.name not in order]
    if missing:
        faults.append("survivors without an entry: %s" % missing)

    replay_folder = os.path.join(home, "data", "zentrok", "replays")
    replays = sorted(f for f in os.listdir(replay_folder) if f.endswith(".zkr"))
    listing = subprocess.run([ARGS.binary, "--list-replays"], capture_output=True, text=True,
                             env=dict(os.environ, HOME=home,
                                      XDG_DATA_HOME=os.path.join(home, "data"))).stdout
    finished = [c for c in copies if c.phase in ("menu again", "done")]
    if "unreadable" in listing:
        faults.append("an unreadable replay:\n" + listing)
    if not len(finished) <= len(replays) <= len(finished) + ARGS.kills:
        faults.append("%d replays for %d finished games" % (len(replays), len(finished)))
    partial = []
    for folder, _, names in os.walk(home):
        partial += [os.path.join(folder, n) for n in names if ".saving-" in n or ".part" in n]
    if partial:
        faults.append("partial files: %s" % partial)

    table_names = [saved[3 + 24 * i + 8:3 + 24 * i + 24].split(b"\0")[0].decode()
                   for i in range(ENTRIES)]
    print("copies %d, killed %d (in flight during an entry: %s), survivors %d, took %.0f s"
          % (len(copies), len(copies) - len(survivors), in_flight or "none", len(survivors), took))
    print("finished games %d, entries in order: %s" % (len(finished), " ".join(sequence)))
    print("table rows: %s" % " ".join(table_names))
    print("replays: %d (%d with a copy number for a taken name)"
          % (len(replays), sum(1 for r in replays if r[:-4].rsplit("-", 1)[-1].isdigit())))
    print("seed %d" % ARGS.seed)
    for f in faults:
        print("FAULT: " + f)
    if not faults:
        print("no fault")
        shutil.rmtree(home, ignore_errors=True)
    else:
        print("home kept: " + home)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
