#!/usr/bin/env python3
"""Kills the game's save loop with SIGKILL at random moments, again and
again, and checks after each kill that SCORE.DAT is a whole 243-byte table,
the one before some save or the one after it, never a partial one; then that
the next start leaves no temporary file behind. Some runs save into a small
tmpfs that is full, so that the writes fail with ENOSPC: the old table must
stay.

  stress_saves.py SCORE_SAVER [--runs N] [--seed S]
"""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from scores import file_bytes, insert, table_of  # noqa: E402

START = table_of(-1)


def tables_up_to(n):
    """The tables the save loop writes in order: S1 .. Sn inserted."""
    out, t = [file_bytes(START)], START
    for k in range(1, n + 1):
        t = insert(t, b"S%d" % k, k, k % 101)
        out.append(file_bytes(t))
    return out


def small_full_tmpfs(parent):
    """A 64 KB tmpfs with every block taken; None when it cannot be mounted."""
    mount = os.path.join(parent, "full")
    os.mkdir(mount)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", mount],
                      capture_output=True).returncode != 0:
        return None
    with open(os.path.join(mount, "SCORE.DAT"), "wb") as f:
        f.write(file_bytes(START))
    fd = os.open(os.path.join(mount, "filler"), os.O_WRONLY | os.O_CREAT)
    try:
        while True:
            os.write(fd, b"\0" * 4096)
    except OSError:
        pass
    os.close(fd)
    return mount


def one_run(saver, folder, delay):
    path = os.path.join(folder, "SCORE.DAT")
    proc = subprocess.Popen([saver, path, "save-loop"], stdout=subprocess.PIPE)
    time.sleep(delay)
    proc.send_signal(signal.SIGKILL)
    out = proc.communicate()[0].decode()
    lines = out.splitlines()
    done = int(lines[-1].split()[0]) if lines else 0
    with open(path, "rb") as f:
        saved = f.read()
    problems = {line.split(" ", 1)[1] for line in lines if " " in line and line.split(" ", 1)[1]}
    stale = [n for n in os.listdir(folder) if n.startswith("SCORE.DAT.saving-")]
    subprocess.run([saver, path, "start"], check=True)
    left = [n for n in os.listdir(folder) if n.startswith("SCORE.DAT.saving-")]
    return saved, done, problems, left, len(stale)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("saver")
    ap.add_argument("--runs", type=int, default=100)
    ap.add_argument("--seed", type=int, default=int(time.time()))
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    parent = tempfile.mkdtemp(prefix="zentrok-stress-")
    full = small_full_tmpfs(parent)
    failures, counts = [], {"new": 0, "old": 0, "enospc": 0, "saves": 0, "stale": 0}
    try:
        for run in range(args.runs):
            enospc = full is not None and run % 5 == 4
            if enospc:
                folder = full
            else:
                folder = os.path.join(parent, "run%d" % run)
                os.mkdir(folder)
                with open(os.path.join(folder, "SCORE.DAT"), "wb") as f:
                    f.write(file_bytes(START))
            delay = rnd.uniform(0.0, 0.05)
            saved, done, problems, left, stale = one_run(args.saver, folder, delay)
            counts["saves"] += done
            counts["stale"] += stale
            if left:
                failures.append("run %d: left behind %s" % (run, left))
            if enospc:
                counts["enospc"] += 1
                if saved != file_bytes(START):
                    failures.append("run %d: the full disk changed the file" % run)
                if done and problems != {"Scores not saved: no space left on device"}:
                    failures.append("run %d: said %s" % (run, problems))
                continue
            tables = tables_up_to(done + 1)
            if len(saved) != 243 or saved not in tables[done:done + 2]:
                failures.append("run %d: %d bytes, not the table before or after save %d"
                                % (run, len(saved), done + 1))
            counts["new" if saved == tables[done + 1] else "old"] += 1
    finally:
        if full:
            subprocess.run(["umount", full])
        shutil.rmtree(parent, ignore_errors=True)
    print("seed %d: %d runs, %d saves done before the kills; file after the kill: "
          "%d the table being saved, %d the one before; %d runs into a full tmpfs%s; "
          "%d temporary files of killed saves, all removed by the next start"
          % (args.seed, args.runs, counts["saves"], counts["new"], counts["old"],
             counts["enospc"], "" if full else " (no tmpfs: not root)", counts["stale"]))
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
