"""An X server of the test's own (Xvfb, with a window manager) and the game
binary run inside it, for end-to-end tests of the real program."""

import os
import random
import shutil
import signal
import subprocess
import tempfile
import time

BINARY = os.environ.get("ZENTROK_BINARY", "")
DATA_DIR = os.environ.get("ZENTROK_DATA_DIR", "")


class XSession:
    """Xvfb on a free display, openbox on it; env gives DISPLAY. The server
    never resets: by default Xvfb resets when its last client leaves, and a
    game started during that reset is refused ("cannot open display").

    The keyboard does not repeat unless asked (autorepeat=True): a key held
    until the screen shows its effect is one press however long that takes,
    as on a keyboard whose repeat is off. The repeat is the subject of the
    tests that turn it on.

    When the session ends by an exception, a last screenshot of the whole
    display is kept in last_screenshot (None otherwise), for the evidence of
    a failed test.

    A session whose server the test kills (killable=True, then kill_server)
    takes a display number far above those the other sessions' servers
    choose (the lowest free): a killed server leaves its lock and socket
    behind, and two servers starting at once that both take such a stale
    lock for theirs would answer on one display number, each getting the
    other's clients. kill_server removes what it left."""

    # The numbers a killable session's server takes one of.
    KILLABLE_DISPLAYS = range(3000, 30000)

    def __init__(self, size="1024x768x24", window_manager=True, autorepeat=False, server_args=(),
                 killable=False):
        self.size = size
        self.window_manager = window_manager
        self.autorepeat = autorepeat
        self.server_args = list(server_args)  # more options for Xvfb (the benchmarks')
        self.killable = killable
        self.procs = []
        self.last_screenshot = None

    def _start_server(self, display):
        """Xvfb on display (None: the lowest free); its number, or None when
        that display was taken."""
        r, w = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb"] + ([":%d" % display] if display is not None else [])
            + ["-displayfd", str(w), "-screen", "0", self.size, "-nolisten", "tcp", "-noreset"]
            + ([] if self.autorepeat else ["-r"]) + self.server_args,
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.endswith(b"\n"):
            xvfb.wait()
            return None
        self.procs.append(xvfb)
        return number.decode().strip()

    def __enter__(self):
        number = None
        for _ in range(20 if self.killable else 1):
            number = self._start_server(random.choice(self.KILLABLE_DISPLAYS)
                                        if self.killable else None)
            if number is not None:
                break
        if number is None:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display)
        if self.window_manager:
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.procs.append(wm)
            if not self._window_manager_answers(60):
                raise RuntimeError("the window manager did not start on " + self.display)
        return self

    def _window_manager_answers(self, timeout):
        """Whether the window manager has started and acts on what it is
        asked, tried by asking for one desktop more and then as many as
        before (moving to another desktop would show its name over the
        screen for a second). That it names itself on the root window (what
        wmctrl -m reads) is not enough: it does so before it has finished
        starting, and a request that reaches it before then is lost: a
        window mapped then stays unmapped, and the program waiting for it to
        show waits for ever."""
        def desktops():
            out = self.run(["xprop", "-root", "_NET_NUMBER_OF_DESKTOPS"]).stdout
            return int(out.rsplit("=", 1)[1]) if "=" in out else None

        def has_desktops(n):
            self.run(["wmctrl", "-n", str(n)])
            return desktops() == n

        if not self.wait_for(lambda: desktops() is not None, timeout, 0.2):
            return False
        before = desktops()
        return all(self.wait_for(lambda: has_desktops(n), timeout, 0.2)
                   for n in (before + 1, before))

    def __exit__(self, exc_type, *exc):
        if exc_type is not None:
            try:
                fd, path = tempfile.mkstemp(prefix="zentrok-last-screen-", suffix=".png")
                os.close(fd)
                self.screenshot(path)
                self.last_screenshot = path
            except (OSError, subprocess.SubprocessError):
                pass
        for p in reversed(self.procs):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()

    def kill_server(self):
        """The X server killed (SIGKILL, as a crash ends it), and the lock
        and socket it could not remove removed, if no other server has taken
        them since."""
        assert self.killable, "a killable session's server only"
        server = self.procs[0]
        server.send_signal(signal.SIGKILL)
        server.wait()
        number = self.display[1:]
        lock = "/tmp/.X%s-lock" % number
        try:
            with open(lock) as f:
                ours = int(f.read().strip() or 0) == server.pid
        except (OSError, ValueError):
            return
        if ours:
            for path in (lock, "/tmp/.X11-unix/X" + number):
                try:
                    os.unlink(path)
                except OSError:
                    pass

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

    def windows(self, name="^Zentrok( - .*)?$"):
        """The game's visible windows (its title, or during a playback
        "Zentrok - replay: ...")."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", name]).stdout.split()
        return [int(w) for w in out]

    def geometry(self, window):
        out = self.run(["xdotool", "getwindowgeometry", "--shell", str(window)]).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def key_down(self, *keysyms):
        for k in keysyms:
            self.run(["xdotool", "keydown", k])

    def key_up(self, *keysyms):
        for k in reversed(keysyms):
            self.run(["xdotool", "keyup", k])

    def key(self, keysym, hold=0.12):
        """A key pressed and let go, for a screen that reads the key buffer
        (its press is kept there however short it is). A screen that reads
        the key states once a frame needs the key held until it shows the
        effect: player.Player.hold."""
        self.key_down(keysym)
        time.sleep(hold)
        self.key_up(keysym)

    def type_text(self, text, gap=0.05):
        """Characters for a screen that reads the key buffer."""
        for ch in text:
            self.key(ch if ch.isalnum() else {"%": "percent", " ": "space"}[ch], hold=0.03)
            time.sleep(gap)

    def root_xwd(self):
        return subprocess.run(["xwd", "-root", "-silent", "-display", self.display],
                              capture_output=True, check=True).stdout

    def root_rgb(self):
        """The whole screen's pixels, 8-bit RGB, row after row."""
        return subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"],
                              input=self.root_xwd(), capture_output=True, check=True).stdout

    def screenshot(self, path):
        subprocess.run(["convert", "xwd:-", path], input=self.root_xwd(), check=True)


# The sound device that allegro_config gave each home: SDL's audio driver
# and its file, handed to the game in its environment (sound_env).
_HOME_SOUND = {}


def allegro_config(home, capture=None, no_device=False):
    """The player's sound set-up, in a home folder of the test's: the sound
    captured to a raw file through SDL's disk driver (the library's mix as
    it is: unsigned 16-bit stereo at 44100 Hz), or no usable sound device
    (an SDL audio driver that does not exist). SDL's driver is chosen in the
    game's environment, which game_env takes from the home (sound_env); the
    home's ~/.allegrorc holds the library's own [sound] lines, none here.

    The disk driver writes each period and then sleeps for one: it never
    drops sound, a loaded machine only makes it fall behind the clock."""
    lines = ["[sound]"]
    sound = {}
    if capture:
        sound = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": capture}
    if no_device:
        sound = {"SDL_AUDIODRIVER": "no-such-driver"}
    _HOME_SOUND[os.path.realpath(home)] = sound
    with open(os.path.join(home, ".allegrorc"), "w") as f:
        f.write("\n".join(lines) + "\n")


def sound_env(home):
    """The environment that plays the game's sound as allegro_config set up
    for this home (nothing when it was not called for it)."""
    return dict(_HOME_SOUND.get(os.path.realpath(home), {}))


def capture_levels(path, rate=44100, window=0.25):
    """The peak distance from silence of each window of a raw capture
    (unsigned 16-bit little-endian stereo: silence is 32768)."""
    import array
    with open(path, "rb") as f:
        raw = f.read()
    data = array.array("H", raw[:len(raw) // 2 * 2])
    step = int(rate * window) * 2
    return [max((abs(v - 32768) for v in data[i:i + step]), default=0)
            for i in range(0, len(data), step)]


class GameFolder:
    """A temporary copy of the data folder to run the game in, which is also
    the player's data folder (game_env), so that its SCORE.DAT is the
    test's own: every file the build put there (the names are the build's
    and the game's), or only the files named. The path is .../zentrok,
    inside a folder of the test's."""

    def __init__(self, files=None):
        self.files = files

    def __enter__(self):
        self.root = tempfile.mkdtemp(prefix="zentrok-e2e-")
        self.path = os.path.join(self.root, "zentrok")
        os.mkdir(self.path)
        files = self.files
        if files is None:
            files = [name for name in os.listdir(DATA_DIR)
                     if name.upper() != "SCORE.DAT" and os.path.isfile(os.path.join(DATA_DIR, name))]
        for name in files:
            src = os.path.join(DATA_DIR, name)
            if os.path.exists(src):
                shutil.copy(src, self.path)
        return self.path

    def __exit__(self, *exc):
        shutil.rmtree(self.root, ignore_errors=True)


def game_env(env, folder, **extra):
    """The environment that runs the game on a GameFolder: its data read
    from there, the player's SCORE.DAT kept there, the player's settings
    in a folder beside it (none unless the test writes one)."""
    root = os.path.dirname(folder)
    sound = sound_env(extra["HOME"]) if "HOME" in extra else {}
    return dict(env, ZENTROK_DATA=folder, XDG_DATA_HOME=root,
                XDG_CONFIG_HOME=os.path.join(root, "config"), **dict(sound, **extra))


def stop(proc, sig=signal.SIGTERM, timeout=10):
    proc.send_signal(sig)
    return proc.wait(timeout)


class Picture:
    """A screenshot of the game's window, read in game pixels (320x200)."""

    def __init__(self, xs, window):
        self.w, self.h = xs.geometry(window)
        xwd = subprocess.run(["xwd", "-id", str(window), "-silent", "-display", xs.display],
                             capture_output=True, check=True).stdout
        self.rgb = subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"], input=xwd,
                                  capture_output=True, check=True).stdout
        self.xwd = xwd
        self.scale = max(1, min(self.w // 320, self.h // 200))
        # A window larger than the picture (fullscreen, or a size its player
        # gave it) shows it centred on black; one of the 4:3 aspect's height
        # is the picture's own.
        self.x0 = self.y0 = 0
        if self.h != 240 * self.scale:
            self.x0 = (self.w - 320 * self.scale) // 2
            self.y0 = (self.h - 200 * self.scale) // 2

    def pixel(self, x, y):
        """The colour of game pixel (x, y): the middle of its scaled square."""
        px = self.x0 + x * self.scale + self.scale // 2
        py = self.y0 + y * self.scale + self.scale // 2
        i = (py * self.w + px) * 3
        return tuple(self.rgb[i:i + 3])

    def count(self, colour, x0, y0, x1, y1):
        """How many game pixels of the box [x0, x1) x [y0, y1) show the colour."""
        return sum(1 for y in range(y0, y1) for x in range(x0, x1)
                   if same_colour(self.pixel(x, y), colour))

    def save_png(self, path):
        subprocess.run(["convert", "xwd:-", path], input=self.xwd, check=True)


def shown_levels():
    """The 8-bit level the window shows for each 6-bit component: the game's
    own widening (src/rules/colour.h), printed by the build's colour_levels."""
    build = os.environ.get("ZENTROK_BUILD_DIR") or os.path.dirname(BINARY)
    out = subprocess.run([os.path.join(build, "tests", "e2e", "colour_levels")],
                         capture_output=True, check=True, text=True).stdout
    return [int(v) for v in out.split()]


def game_palette(datafile):
    """The palette every image of the datafile carries, as the window shows
    it: the 6-bit components the game keeps (the GIF loader's c8 / 4),
    widened as the window widens them."""
    with open(datafile, "rb") as f:
        data = f.read()
    at = data.index(b"GIF8")
    flags = data[at + 10]
    assert flags & 0x80, "the first image has no global colour table"
    table = data[at + 13:at + 13 + 3 * 256]
    levels = shown_levels()
    return [tuple(levels[c // 4] for c in table[i * 3:i * 3 + 3]) for i in range(256)]


def same_colour(a, b, tolerance=0):
    """The window shows each palette entry as its widened levels, exactly."""
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def picture_when(xs, window, test, timeout=15, step=0.1):
    """Screenshots of the window until test(picture) holds: that picture, or
    None once the time is up."""
    end = time.monotonic() + timeout
    while True:
        picture = Picture(xs, window)
        if test(picture):
            return picture
        if time.monotonic() > end:
            return None
        time.sleep(step)
