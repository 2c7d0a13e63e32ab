"""A player at the real program: which screen it shows, told by the colours of
its texts, and the one way through the screens that every end-to-end test
takes, with the keys or with a pad: the title menu, a game, its end, the
game-over screen, the name entry, the hall of fame, the menu again, Quit.

Each input is held until the screen shows its effect and then let go, so a
screen that looks at the key states once a frame sees it however long its
frames take; a screen that reads the key buffer gets its key only once it
shows that it takes one."""

import array
import fcntl
import os
import shutil
import tempfile
import termios
import time

from game_run import Game
from xsession import DATA_DIR, Picture, allegro_config, game_env, game_palette, picture_when

PAL = game_palette(os.path.join(DATA_DIR, "ZENTROK.DAT")) if DATA_DIR else None

# The title menu's rows: where the selected word (colour 68) shows.
GAME_ROW = (55, 80, 270, 110)
FAME_ROW = (55, 110, 270, 140)
QUIT_ROW = (55, 150, 270, 180)
STATUS_LINE = (126, 0, 200, 14)  # "Lifes:" in colour 11
LIVES = (182, 0, 215, 14)  # the number after it
FIRE = 175  # the brightest flame: only the torches have it on the game-over screen
# Long enough for a screen to follow under valgrind on a loaded machine.
STEP_TIMEOUT = 90


def shows(picture, colour_index, box, at_least=20):
    return picture.count(PAL[colour_index], *box) >= at_least


def screen_of(picture):
    """Which screen the picture shows; "between" during a fade."""
    if shows(picture, 12, (90, 50, 230, 66)) and shows(picture, 14, (120, 18, 200, 34), 5):
        return "name_entry"
    if shows(picture, 40, (100, 38, 220, 75)):
        return "game_over"
    if any(shows(picture, 68, row) for row in (GAME_ROW, FAME_ROW, QUIT_ROW)):
        return "menu"
    if shows(picture, 15, (120, 0, 200, 18)) and not shows(picture, 11, STATUS_LINE):
        return "hall_of_fame"
    if shows(picture, 11, STATUS_LINE):
        return "game"
    return "between"


def notice_shown(picture):
    """A notice over the title menu (src/platform/overlay/notices.h): its
    box's frame, drawn straight across near the top."""
    row = [picture.pixel(x, 4) for x in range(8, 312)]
    return len(set(row)) == 1 and row[0] != (0, 0, 0)


def on(*screens):
    return lambda picture: screen_of(picture) in screens


def torches_burn(picture):
    """The game-over screen takes a key once its torches burn."""
    return (screen_of(picture) == "game_over" and shows(picture, FIRE, (20, 50, 44, 95), 10)
            and shows(picture, FIRE, (290, 50, 314, 95), 10))


class Keys:
    """The keyboard: its inputs are key names."""
    select, back, any = "Return", "Escape", "space"

    def __init__(self, xs):
        self.xs = xs

    def down(self, *keys):
        self.xs.key_down(*keys)

    def up(self, *keys):
        self.xs.key_up(*keys)

    def tap(self, key):
        self.xs.key(key)

    def type(self, text):
        self.xs.type_text(text)


class Pad:
    """The test pad of the program (ZENTROK_TEST_PAD_FIFO, see
    src/platform/pads/pad_test_fifo.h): its inputs are button names."""
    select, back, any = "a", "back", "x"

    def __init__(self, fifo):
        self.fd = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)

    def send(self, line, timeout=STEP_TIMEOUT):
        """Written, then waited on until the program has read it: it plays
        what one look at the FIFO brings all at once, so a let-go and the
        next press of a button must come in looks of their own, as they do
        under a thumb."""
        os.write(self.fd, (line + "\n").encode())
        end = time.monotonic() + timeout
        while self.unread() and time.monotonic() < end:
            time.sleep(0.01)

    def unread(self):
        waiting = array.array("i", [0])
        fcntl.ioctl(self.fd, termios.FIONREAD, waiting)
        return waiting[0]

    def down(self, *buttons):
        for b in buttons:
            self.send("button %s 1" % b)

    def up(self, *buttons):
        for b in buttons:
            self.send("button %s 0" % b)

    def tap(self, button):
        self.down(button)
        time.sleep(0.12)
        self.up(button)

    def close(self):
        os.close(self.fd)


class Player:
    """The player of one run of the program (a game_run.Game with its window)."""

    def __init__(self, test, game, inputs=None):
        self.test, self.game, self.xs = test, game, game.xs
        self.window = game.window or game.wait_for_window()
        self.inputs = inputs or Keys(self.xs)

    @classmethod
    def start(cls, test, xs, folder, argv_prefix=(), home=None, sound=False, **extra_env):
        """The program on a GameFolder, its sound off (or captured to
        home/capture.raw), up to the title menu."""
        if home is None:
            home = tempfile.mkdtemp(prefix="zentrok-home-")
            os.chmod(home, 0o777)  # for a player that runs as another user
            test.addCleanup(shutil.rmtree, home, True)
        if sound:
            allegro_config(home, capture=os.path.join(home, "capture.raw"))
        else:
            allegro_config(home, no_device=True)
        os.chmod(os.path.join(home, ".allegrorc"), 0o644)
        game = Game(test, xs, cwd=folder, env=game_env(xs.env, folder, HOME=home, **extra_env),
                    argv_prefix=argv_prefix)
        player = cls(test, game)
        player.at_menu()
        return player

    @classmethod
    def start_with_pad(cls, test, xs, folder, **kw):
        """As start, with the program's test pad on a FIFO in the folder and
        the player's inputs that pad's, not plugged in yet (send "attach")."""
        fifo = os.path.join(folder, "pad.fifo")
        os.mkfifo(fifo)
        player = cls.start(test, xs, folder, ZENTROK_TEST_PAD_FIFO=fifo, **kw)
        player.inputs = Pad(fifo)
        test.addCleanup(player.inputs.close)
        return player

    # ---- looking -------------------------------------------------------------------
    def picture(self):
        return Picture(self.xs, self.window)

    def wait_for(self, test, what, timeout=STEP_TIMEOUT):
        picture = picture_when(self.xs, self.window, test, timeout)
        if picture is None:
            self.test.fail("never showed %s (the screen is %s)" % (what, screen_of(self.picture())))
        return picture

    # ---- acting ----------------------------------------------------------------------
    def hold(self, inputs, until, what, timeout=STEP_TIMEOUT):
        """Held until the picture shows the effect, then let go."""
        inputs = (inputs,) if isinstance(inputs, str) else inputs
        self.inputs.down(*inputs)
        try:
            return self.wait_for(until, what, timeout)
        finally:
            self.inputs.up(*inputs)

    def play_moves(self, moves):
        """Each (inputs, seconds) held in turn while the game lasts: moves in
        a game, whose outcome is the test's. A game that ends by itself (its
        lives gone) ends the moves, so that no press meant for the game
        reaches the screens after it."""
        for inputs, seconds in moves:
            if screen_of(self.picture()) != "game":
                return
            self.inputs.down(*inputs)
            try:
                end = time.monotonic() + seconds
                while time.monotonic() < end:
                    if screen_of(self.picture()) != "game":
                        return
                    time.sleep(0.05)
            finally:
                self.inputs.up(*inputs)

    def tap_until(self, key, until, what, timeout=STEP_TIMEOUT, every=1.5):
        """Pressed and let go, again every so often, until the effect shows:
        for a screen that takes a key only after a wait it does not show
        (the hall of fame), with a key that the next screen ignores."""
        end = time.monotonic() + timeout
        while True:
            self.inputs.tap(key)
            picture = picture_when(self.xs, self.window, until, every)
            if picture is not None:
                return picture
            if time.monotonic() > end:
                self.test.fail("never showed %s (the screen is %s)"
                               % (what, screen_of(self.picture())))

    # ---- the way through the screens ---------------------------------------------------
    def at_menu(self):
        return self.wait_for(lambda p: shows(p, 68, GAME_ROW), "the menu with Game selected")

    def to_game(self):
        """From the menu with Game selected."""
        return self.hold(self.inputs.select, on("game"), "the game")

    def to_game_over(self):
        """From the menu, the game, or the game's end when it ended by
        itself: the game-over screen once its torches burn."""
        screen = screen_of(self.wait_for(on("menu", "game", "game_over"), "the menu or a game"))
        if screen == "menu":
            self.to_game()
        if screen != "game_over":
            self.hold(self.inputs.back, on("game_over"), "the game-over screen")
        return self.wait_for(torches_burn, "the torches of the game-over screen")

    def to_name_entry(self):
        self.to_game_over()
        self.inputs.tap(self.inputs.any)
        return self.wait_for(on("name_entry"), "the name entry")

    def type_name(self, text):
        """Typed into the name entry, until the picture shows it."""
        self.inputs.type(text)
        width = 8 * len(text)  # the small font's letters are 8 pixels wide
        return self.wait_for(lambda p: p.count(PAL[10], 100, 80, 100 + width, 96) >= width,
                             "the name typed")

    def enter_name(self, text):
        """Types the name and Enter: the hall of fame that follows."""
        self.type_name(text)
        self.inputs.tap("Return")
        return self.wait_for(on("hall_of_fame"), "the hall of fame")

    def immortal(self):
        """F1 (on the keyboard) held until the status line shows 255 lives:
        no bomb ends the game before the test does."""
        before = self.picture().count(PAL[11], *LIVES)
        keys = Keys(self.xs)
        keys.down("F1")
        try:
            return self.wait_for(lambda p: p.count(PAL[11], *LIVES) > before + 10, "255 lives")
        finally:
            keys.up("F1")

    def leave_hall_of_fame(self):
        # Space is nothing to the menu that follows.
        return self.tap_until(self.inputs.any, lambda p: shows(p, 68, GAME_ROW), "the menu again")

    def quit_from_menu(self, timeout=STEP_TIMEOUT):
        """Esc (the pad's Back) held until the program ends: its exit status."""
        self.inputs.down(self.inputs.back)
        try:
            if not self.xs.wait_for(lambda: self.game.poll() is not None, timeout, 0.1):
                self.test.fail("the program still runs %d s after Esc in the menu" % timeout)
        finally:
            self.inputs.up(self.inputs.back)
        return self.game.wait()

    def leave_hall_of_fame_and_quit(self):
        self.leave_hall_of_fame()
        return self.quit_from_menu()

    def play_through(self, name="TESTER", moves=(), visit=lambda screen, picture: None):
        """Menu -> a game (with the moves, each keys held for seconds) -> Esc
        -> the game-over screen -> the name, when the score enters the table
        -> the hall of fame -> the menu -> Quit. visit sees each screen's
        picture. Returns the exit status."""
        visit("menu", self.at_menu())
        visit("game", self.to_game())
        self.play_moves(moves)
        visit("game_over", self.to_game_over())
        self.inputs.tap(self.inputs.any)
        after = self.wait_for(on("name_entry", "menu"), "the name entry or the menu")
        if screen_of(after) == "name_entry":
            visit("name_entry", after)
            visit("hall_of_fame", self.enter_name(name))
            after = self.leave_hall_of_fame()
        visit("menu", after)
        return self.quit_from_menu()

    # ---- quitting otherwise ----------------------------------------------------------
    def quit_by(self, how):
        """One of the quit requests: the window's close button, SIGINT,
        SIGTERM, SIGHUP, SIGQUIT, SIGUSR1 or SIGUSR2. Returns the exit status."""
        if how == "close":
            self.xs.run(["wmctrl", "-i", "-c", str(self.window)])
            return self.game.wait()
        return self.game.stop(getattr(__import__("signal"), how))
