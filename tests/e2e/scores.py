"""SCORE.DAT as the end-to-end tests build and expect it: "001" and ten
records of score, ratio and a 16-byte name, and the hall of fame's insert
rule."""

import os
import struct

ENTRIES = 10
NAME_BYTES = 16


def record(score, ratio, name16):
    return struct.pack("<ii", score, ratio) + name16


def field(name):
    return (name + b"\0" * NAME_BYTES)[:NAME_BYTES]


def table_of(score, name=b"Anonymous"):
    """Ten entries of one score: the starting table of most cases (-1: a
    game that scores 0 enters it)."""
    return [[score, 0, field(name)] for _ in range(ENTRIES)]


def rows(*entries):
    """A table from (name, score[, ratio]) entries, best first."""
    return [[e[1], e[2] if len(e) > 2 else 0, field(e[0])] for e in entries]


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


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
