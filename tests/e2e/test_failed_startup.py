"""A start-up that finds a data file missing: the console output byte for
byte, the key wait on the terminal, no window, no score file written, exit
status 0."""

import os
import pty
import select
import time
import tty
import unittest

from game_run import GameTest
from xsession import GameFolder, XSession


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
        game = self.start(xs, folder=folder, stdin=slave, stdout=slave)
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
            game = self.run_to_end(xs, folder=folder)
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

    def test_without_a_terminal_the_key_wait_returns_at_once(self):
        with XSession(window_manager=False) as xs, GameFolder(files=()) as folder:
            game = self.run_to_end(xs, folder=folder)
            self.assertEqual(game.poll(), 0)
            out = game.out()
            self.assertEqual(out, startup_text("ZENTROK.DAT") + "".join(CLOSING) + ERROR_LINE)
            self.assertFalse(os.path.exists(os.path.join(folder, "SCORE.DAT")))


if __name__ == "__main__":
    unittest.main()
