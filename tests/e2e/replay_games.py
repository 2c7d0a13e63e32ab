"""Games played with keys in the real program and recorded by it, and their
replays watched with --playback: shared by the end-to-end replay test and
the command that records the replay fixtures (record_replay_fixtures.py)."""

import glob
import os
import time

from game_run import Game
from player import Player
from xsession import sound_env

# A few short games, each a list of (keys held, seconds); Esc ends each game.
GAMES = {
    "sweep_and_fire": [(("Right", "space"), 2.0), (("space",), 1.5), (("Left", "space"), 3.0),
                       (("space",), 1.0), (("Right",), 1.0), (("Right", "space"), 2.0)],
    "left_corner": [(("Left",), 2.5), (("space",), 4.0), (("Right", "space"), 1.0),
                    (("space",), 3.0)],
    "song_changes": [(("space",), 1.0), (("F2",), 0.3), (("Right", "space"), 2.0),
                     (("F2",), 0.3), (("Left", "space"), 2.5), (("space",), 2.0)],
    "immortal": [(("F1",), 0.3), (("Right", "space"), 2.0), (("Left", "space"), 4.0),
                 (("space",), 2.0)],
}


def replays(home):
    return sorted(glob.glob(os.path.join(home, "data", "zentrok", "replays", "*.zkr")))


def run_env(xs, home, **extra):
    env = dict(xs.env, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"), **sound_env(home))
    env.update(extra)
    return env


def play(test, xs, folder, home, moves, name="TESTER", args=(), **extra_env):
    """The one play-through (player.Player) with the moves in its game.
    Returns the exit status."""
    game = Game(test, xs, args, cwd=folder, env=run_env(xs, home, **extra_env))
    return Player(test, game).play_through(name, moves)


def watch(test, xs, folder, home, which="last", timeout=180, press=(), **extra_env):
    """--playback, with keys pressed (seconds after the window, key): the
    playback reads them from the key buffer. Returns (status, stdout, stderr)."""
    game = Game(test, xs, ["--playback", which], cwd=folder, env=run_env(xs, home, **extra_env))
    if press:
        game.wait_for_window()
        start = time.monotonic()
        for at, key in press:
            time.sleep(max(0, start + at - time.monotonic()))
            xs.key(key)
    status = game.wait(timeout)
    return status, game.out(), game.err()
