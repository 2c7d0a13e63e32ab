"""A start-up that finds a data file missing or damaged: the console output
byte for byte, the key wait on the terminal, no window, no score file
written, exit status 0; and without a terminal (standard output or standard
error not one, as for a game started from a desktop menu) the same output
and status, with the console's screen shown in a window until a key."""

import os
import pty
import select
import shutil
import subprocess
import time
import tty
import unittest

from game_run import GameTest
from xsession import DATA_DIR, GameFolder, XSession, shown_levels

SHOTS = os.environ.get("ZENTROK_SCREENSHOTS")


def sgr(fg, bg=40, blink=False):
    return "\x1b[0;%d;%d%sm" % (fg, bg, ";5" if blink else "")


WHITE, LIGHT_RED, LIGHT_GREY = 97, 91, 37
BANNER = " " * 28 + ".oOo. ZENTROK .oOo." + " " * 31


def startup_text(missing):
    return ("\x1b[2J\x1b[H" + sgr(WHITE) + sgr(WHITE, 41) + BANNER + "\r\n" + sgr(WHITE) +
            sgr(LIGHT_RED, blink=True) + missing + " not FOUND !\r\n" +
            "!!!!! ERROR !!!! - Press any key to continue !" + sgr(LIGHT_GREY))


# The closing screen: colour changes and lines, in order.
CLOSING = [
    sgr(LIGHT_GREY), "\x1b[2J\x1b[H", "\r\n", "\r\n",
    sgr(92), "Program: Zentrok v.: 1.5\r\n", "\r\n",
    sgr(91),
    "   #####  #####  #   #  #####  ####    ###   #  #  ==>\r\n",
    "      #   #      ##  #    #    #   #  #   #  # #   ===>\r\n",
    "     #    ###    # # #    #    ####   #   #  ###   =>\r\n",
    "   #####  #####  #  ##    #    #   #   ###   #  #  ==>\r\n",
    "-" * 55 + "\r\n",
    "      \u2593\u2592\u2591 Thank you for playing Zentrok today \u2591\u2592\u2593\r\n",
    sgr(95), "\r\n", "Programmer: Z-Team\r\n", "\r\n",
    sgr(96), "URL:    http://zentrok.example\r\n",
    "        http://www.example.org/games/zentrok\r\n", "\r\n",
    sgr(94), "e-mail: zk@example.org\r\n", "\r\n",
    sgr(93), "Please send me e-mail. XX:-D\r\n",
    sgr(LIGHT_GREY),
]
ERROR_LINE = "!!!!! ERROR WITH INITIALIZATION - DOWNLOAD CORRECT VERSION !!!!"
RESTORE = "\x1b[0m"  # a terminal gets its colours back at exit


def reading_its_terminal(pid):
    """Whether the process is blocked in read() on its standard input (the
    system call it waits in, as /proc shows it): from then on a key typed
    reaches the key wait, not the flush before it."""
    try:
        with open("/proc/%d/syscall" % pid) as f:
            fields = f.read().split()
    except OSError:
        return False
    return fields[:2] == ["0", "0x0"]  # read(0, ...) on x86-64


def plain(text):
    """The text without its colour sequences."""
    out = ""
    i = 0
    while i < len(text):
        if text[i] == "\x1b":
            i = text.index("m", i) + 1
        else:
            out += text[i]
            i += 1
    return out


def closing_lines(text):
    """The 19 lines of the closing screen (after the output's second clear),
    without colour sequences."""
    return plain(text.split("\x1b[2J\x1b[H", 2)[-1]).split("\r\n")[:19]


def banner_line(text):
    """The start-up's first line (after the output's first clear)."""
    return plain(text.split("\x1b[2J\x1b[H", 2)[1]).split("\r\n")[0]


class FailedStartup(GameTest):
    CASES = [
        # files on disk, the one reported
        ((), "ZENTROK.DAT"),
        (("ZENTROK.DAT", "ZENTROK1.DAT"), "ZENTROK2.DAT"),
        (("zentrok.dat", "Zentrok1.Dat"), "ZENTROK2.DAT"),  # names match without regard to case
        (("ZENTROK1.DAT", "ZENTROK2.DAT"), "ZENTROK.DAT"),
    ]

    def run_in_terminal(self, folder, xs, typed_ahead=b""):
        master, slave = pty.openpty()
        tty.setraw(slave)  # the program's bytes arrive unchanged
        # Keys typed before the prompt wait in the terminal's input.
        os.write(master, typed_ahead)
        # A player at a terminal: all three of its streams on it.
        game = self.start(xs, folder=folder, stdin=slave, stdout=slave, stderr=slave)
        os.close(slave)
        out = b""

        def read_until(marker, timeout=15):
            nonlocal out
            end = time.monotonic() + timeout
            while marker not in out and time.monotonic() < end:
                ready, _, _ = select.select([master], [], [], 0.1)
                if ready:
                    try:
                        out += os.read(master, 4096)
                    except OSError:
                        break
            self.keep_text("terminal.txt", out.decode("utf-8", "replace"))
            return marker in out

        self.assertTrue(read_until(b"continue !"), out)
        self.assertTrue(xs.wait_for(lambda: reading_its_terminal(game.proc.pid) or
                                    game.poll() is not None, 60), "the key wait")
        self.assertIsNone(game.poll(), "the program must wait for a key")
        self.assertEqual(xs.windows(), [], "no window before the graphics phase")
        os.write(master, b"x")
        self.assertEqual(game.wait(), 0)
        read_until(b"\x1b[0m", 5)
        os.close(master)
        return out.decode("utf-8")

    def test_each_missing_file_is_reported_then_the_closing_screen(self):
        with XSession() as xs:
            for files, missing in self.CASES:
                with self.subTest(files=files), GameFolder(files=()) as folder:
                    for name in files:
                        with open(os.path.join(folder, name), "w") as f:
                            f.write("x")
                    score = os.path.join(folder, "SCORE.DAT")
                    with open(score, "wb") as f:
                        f.write(b"001 untouched")
                    out = self.run_in_terminal(folder, xs)
                    expected = (startup_text(missing) + "".join(CLOSING) + ERROR_LINE +
                                RESTORE)
                    self.assertEqual(out, expected)
                    with open(score, "rb") as f:
                        self.assertEqual(f.read(), b"001 untouched")

    def test_keys_typed_before_the_prompt_do_not_end_the_wait(self):
        with XSession(window_manager=False) as xs, GameFolder(files=()) as folder:
            out = self.run_in_terminal(folder, xs, typed_ahead=b"abc\r")
            self.assertEqual(out, startup_text("ZENTROK.DAT") + "".join(CLOSING) + ERROR_LINE +
                             RESTORE)

    def test_closing_screen_widths(self):
        # What the program prints, not this file's copy of it.
        with XSession(window_manager=False) as xs, GameFolder(files=()) as folder:
            game = self.run_without_terminal(xs, folder)
            lines = closing_lines(game.out())
            banner = banner_line(game.out())
        self.assertEqual(len(lines), 19)
        self.assertEqual([len(l) for l in lines[4:8]], [54, 55, 53, 54])
        self.assertEqual(lines[8], "-" * 55)
        notice = lines[9]
        self.assertEqual(len(notice), 49)
        self.assertEqual(notice[:10], "      \u2593\u2592\u2591 ")
        self.assertEqual(notice[-4:], " \u2591\u2592\u2593")
        self.assertEqual(len(lines[11]), 18)
        self.assertTrue(lines[11].startswith("Programmer: "))
        self.assertEqual(len(lines[13]), 30)
        self.assertRegex(lines[13], r"^URL: {4}\S")  # the address starts in column 9
        self.assertEqual(len(lines[14]), 44)
        self.assertRegex(lines[14], r"^ {8}\S")
        self.assertEqual(len(lines[16]), 22)
        self.assertTrue(lines[16].startswith("e-mail: "))
        for i in (0, 1, 3, 10, 12, 15, 17):
            self.assertEqual(lines[i], "", "line %d" % (i + 1))
        self.assertEqual(len(banner), 78)
        self.assertEqual(banner.index("ZENTROK") + 1, 29 + len(".oOo. "))

    # ---- without a terminal: the console's screen in a window ----------------------
    def console_picture(self, xs, window, shot=None):
        """The window's picture as its size and its (r, g, b) bytes; with
        ZENTROK_SCREENSHOTS set, also saved there as shot.png."""
        xwd = subprocess.run(["xwd", "-id", str(window), "-silent", "-display", xs.display],
                             capture_output=True, check=True).stdout
        size = subprocess.run(["convert", "xwd:-", "-format", "%w %h", "info:"], input=xwd,
                              capture_output=True, check=True, text=False).stdout.split()
        w, h = int(size[0]), int(size[1])
        rgb = subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"], input=xwd,
                             capture_output=True, check=True).stdout
        if SHOTS and shot:
            os.makedirs(SHOTS, exist_ok=True)
            subprocess.run(["convert", "xwd:-", os.path.join(SHOTS, shot + ".png")], input=xwd,
                           check=True)
        return w, h, rgb

    def text_row(self, picture, row, colour):
        """The text-mode columns of a row (8 x 16 cells) holding pixels of the colour."""
        w, h, rgb = picture
        columns = set()
        for y in range(row * 16, row * 16 + 16):
            for x in range(min(w, 640)):
                i = (y * w + x) * 3
                if tuple(rgb[i:i + 3]) == colour:
                    columns.add(x // 8)
        return columns

    def run_without_terminal(self, xs, folder, check=None, shot=None):
        """The program with no terminal, in a session of its own (setsid), as a
        desktop menu starts it: its window, check(picture) until it holds,
        a key, the end. Returns the run."""
        game = self.start(xs, folder=folder, argv_prefix=("setsid",))
        self.assertTrue(xs.wait_for(lambda: xs.windows() != [] or game.poll() is not None, 90),
                        "no window")
        self.assertIsNone(game.poll(), "the program must wait for a key in its window")
        (window,) = xs.windows()
        xs.run(["xdotool", "windowfocus", "--sync", str(window)])
        if check:
            end = time.monotonic() + 30
            while not check(self.console_picture(xs, window, shot)):
                self.assertLess(time.monotonic(), end, "the window never showed the log")
                time.sleep(0.1)
        time.sleep(0.3)
        self.assertIsNone(game.poll(), "still waiting for the key")
        xs.key("x")
        self.assertEqual(game.wait(), 0)
        self.assertTrue(xs.wait_for(lambda: xs.windows() == [], 10), "the window closed")
        return game

    @staticmethod
    def glyphs(text, first_column=0):
        """The columns where the text's characters leave pixels (not its blanks)."""
        return {first_column + i for i, c in enumerate(text) if c != " "}

    def colour(self, text_mode_colour):
        levels = shown_levels()
        on = 63 if text_mode_colour & 8 else 42
        low = 21 if text_mode_colour & 8 else 0
        rgb = [on if text_mode_colour & bit else low for bit in (4, 2, 1)]
        return tuple(levels[c] for c in rgb)

    def test_without_a_terminal_the_log_is_shown_in_a_window_until_a_key(self):
        red, white, light_red = self.colour(4), self.colour(15), self.colour(12)

        def shows_the_log(message):
            def check(picture):
                w, h, _ = picture
                # 80 x 25 cells of 8 x 16; the banner's bar red across its 78
                # columns; the two lines blink, so they are looked for until they show.
                return ((w, h) == (640, 400)
                        and self.text_row(picture, 0, red) == set(range(78))
                        and self.text_row(picture, 0, white) == self.glyphs(BANNER)
                        and self.text_row(picture, 1, light_red) == self.glyphs(message)
                        and self.text_row(picture, 2, light_red) ==
                        self.glyphs("!!!!! ERROR !!!! - Press any key to continue !"))
            return check

        for wm in (True, False):
            with self.subTest(window_manager=wm), XSession(window_manager=wm) as xs, \
                    GameFolder(files=()) as folder:
                game = self.run_without_terminal(xs, folder,
                                                 shows_the_log("ZENTROK.DAT not FOUND !"),
                                                 "console_missing_data")
                self.assertEqual(game.out(), startup_text("ZENTROK.DAT") + "".join(CLOSING) +
                                 ERROR_LINE)
                self.assertFalse(os.path.exists(os.path.join(folder, "SCORE.DAT")))

        # A damaged datafile: the loading log up to the object that failed.
        with XSession() as xs, GameFolder(files=("ZENTROK1.DAT", "ZENTROK2.DAT")) as folder:
            with open(os.path.join(folder, "ZENTROK.DAT"), "wb") as f:
                f.write(b"slh." + b"\0" * 60)
            message = "Zentrok.dat#Base1 not LOADED !"

            def loaded_fonts_then_failed(picture):
                return (self.text_row(picture, 1, white) == self.glyphs("Fonts 1,2 - OK")
                        and self.text_row(picture, 3, light_red) == self.glyphs(message))

            game = self.run_without_terminal(xs, folder, loaded_fonts_then_failed,
                                             "console_damaged_data")
            self.assertIn(message + "\r\n!!!!! ERROR !!!! - Press any key to continue !",
                          game.out())

        # Exactly as a desktop menu starts it: every stream on /dev/null.
        with XSession() as xs, GameFolder(files=()) as folder:
            with open(os.devnull, "wb") as null:
                game = self.start(xs, folder=folder, argv_prefix=("setsid",), stdout=null,
                                  stderr=null)
                self.assertTrue(xs.wait_for(lambda: xs.windows() != [], 90), "no window")
                (window,) = xs.windows()
                xs.run(["xdotool", "windowactivate", "--sync", str(window)])
                # The key once the window shows the log's banner: it reads keys then.
                self.assertTrue(xs.wait_for(lambda: self.text_row(
                    self.console_picture(xs, window), 0, red) == set(range(78)), 30),
                    "the window never showed the log")
                xs.key("Return")
                self.assertEqual(game.wait(), 0)


if __name__ == "__main__":
    unittest.main()
