"""Games played with keys in the real program and recorded by it, and their
replays watched with --playback: shared by the end-to-end replay test and
the command that records the replay fixtures (record_replay_fixtures.py)."""

import glob
import os
import subprocess
import time

from xsession import BINARY, DATA_DIR, Picture, game_palette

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
    env = dict(xs.env, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"))
    env.update(extra)
    return env


def focus(xs, timeout=30):
    if not xs.wait_for(lambda: xs.windows() != [], timeout):
        raise RuntimeError("no window")
    (window,) = xs.windows()
    xs.run(["xdotool", "windowactivate", "--sync", str(window)])
    return window


def play(xs, folder, home, moves, name="TESTER", args=(), **extra_env):
    """Menu -> game played with the moves -> Esc -> game over -> the name when
    the score enters the table -> menu -> quit. Returns the exit status."""
    proc = subprocess.Popen([BINARY, *args], cwd=folder, env=run_env(xs, home, **extra_env),
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        window = focus(xs)
        time.sleep(1.5)  # the menu fades in
        xs.key("Return")
        time.sleep(1.2)  # the game fades in
        for keys, seconds in moves:
            for k in keys:
                xs.run(["xdotool", "keydown", k])
            time.sleep(seconds)
            for k in keys:
                xs.run(["xdotool", "keyup", k])
            time.sleep(0.1)
        finish(xs, window, proc, name)
        try:
            return proc.wait(30)
        except subprocess.TimeoutExpired:
            if os.environ.get("ZENTROK_SCREENSHOTS"):
                xs.screenshot(os.path.join(os.environ["ZENTROK_SCREENSHOTS"], "stuck.png"))
            raise
    finally:
        if proc.poll() is None:
            proc.kill()


def screen_of(picture, pal):
    """Which screen the picture shows, told by the colours of its texts."""
    def shows(colour, box, at_least=20):
        return picture.count(pal[colour], *box) >= at_least
    if shows(12, (90, 50, 230, 66)) and shows(14, (120, 18, 200, 34), 5):
        return "name_entry"
    if shows(40, (100, 38, 220, 75)):
        return "game_over"
    if shows(68, (55, 80, 270, 110)):
        return "menu"
    if shows(15, (120, 0, 200, 18)) and not shows(11, (126, 0, 200, 14)):
        return "hall_of_fame"
    if shows(11, (126, 0, 200, 14)):
        return "game"
    return "between"  # a fade


def finish(xs, window, proc, name, timeout=60):
    """From wherever the session stands (the game may have ended on its
    own): Esc ends the game, any key the game-over screen, the name goes into
    the table, a key leaves the hall of fame, Esc quits the menu."""
    pal = game_palette(os.path.join(DATA_DIR, "ZENTROK.DAT"))
    end = time.monotonic() + timeout
    typed = False
    while proc.poll() is None and time.monotonic() < end:
        screen = screen_of(Picture(xs, window), pal)
        if os.environ.get("ZENTROK_REPLAY_DEBUG"):
            print("screen:", screen)
        if screen == "game":
            xs.key("Escape")
        elif screen == "game_over":
            time.sleep(0.5)
            xs.key("space")
        elif screen == "name_entry" and not typed:
            time.sleep(0.3)
            xs.type_text(name)
            xs.key("Return")
            typed = True
        elif screen == "hall_of_fame":
            time.sleep(0.6)
            xs.key("space")
        elif screen == "menu":
            time.sleep(0.3)
            xs.key("Escape")
        time.sleep(1.0)


def watch(xs, folder, home, which="last", timeout=120, press=(), **extra_env):
    """--playback, with keys pressed (seconds after the window, key):
    returns (status, stdout, stderr)."""
    proc = subprocess.Popen([BINARY, "--playback", which], cwd=folder,
                            env=run_env(xs, home, **extra_env), stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        if press:
            focus(xs)
            start = time.monotonic()
            for at, key in press:
                time.sleep(max(0, start + at - time.monotonic()))
                xs.key(key)
        out, err = proc.communicate(timeout=timeout)
    finally:
        if proc.poll() is None:
            proc.kill()
    return proc.returncode, out.decode("utf-8"), err.decode("utf-8")


def score_file(score=-1, name=b"Anonymous"):
    import struct
    return b"001" + struct.pack("<ii16s", score, 0, name) * 10
