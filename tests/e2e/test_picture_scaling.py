"""The picture the X server scales: at every whole scale, with and without
the 4:3 aspect, each game pixel is a block of screen pixels of one colour
(row y starting at screen row s*y, or floor(6*s*y/5) with the aspect, the
rule of the picture's layout), in a window as large as the layout; and a
window whose contents were lost (uncovered, shown again) shows the whole
picture at once, not only what changed since."""

import ctypes
import unittest

from game_run import GameTest
from xsession import GameFolder, XSession, picture_when


def row_top(y, s, aspect):
    return 6 * s * y // 5 if aspect else s * y


def mixed_blocks(picture, s, aspect):
    """The game pixels whose block of screen pixels is not of one colour."""
    w = picture.w
    rgb = picture.rgb

    def at(x, y):
        i = (y * w + x) * 3
        return rgb[i:i + 3]

    bad = []
    for gy in range(200):
        y0, y1 = row_top(gy, s, aspect), row_top(gy + 1, s, aspect)
        for gx in range(320):
            first = at(gx * s, y0)
            if any(at(x, y) != first for y in range(y0, y1) for x in range(gx * s, gx * s + s)):
                bad.append((gx, gy))
    return bad


def shown_share(picture):
    """The share of the window's pixels that are not black."""
    rgb = picture.rgb
    black = sum(1 for i in range(0, len(rgb), 3) if rgb[i:i + 3] == b"\0\0\0")
    return 1 - black / (len(rgb) // 3)


def clear_and_expose(xs, window):
    """What uncovering a window does to it: the game's drawing window (the
    named window's child where it has one, else the named window itself)
    painted black, and an exposure of all of it sent to the program, as
    another client can do (XFillRectangle, then XClearArea)."""
    tree = xs.run(["xwininfo", "-children", "-id", str(window)]).stdout
    drawing = int(tree.split("child:", 1)[1].split()[0], 16) if "child:" in tree else int(window)
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCreateGC.restype = ctypes.c_void_p
    x11.XCreateGC.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
    x11.XSetForeground.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]
    x11.XFillRectangle.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p] + \
        [ctypes.c_int] * 2 + [ctypes.c_uint] * 2
    x11.XFreeGC.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x11.XClearArea.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
        [ctypes.c_uint] * 2 + [ctypes.c_int]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x11.XOpenDisplay(xs.display.encode())
    gc = x11.XCreateGC(d, drawing, 0, None)
    x11.XSetForeground(d, gc, 0)
    x11.XFillRectangle(d, drawing, gc, 0, 0, 4000, 4000)
    x11.XFreeGC(d, gc)
    x11.XClearArea(d, drawing, 0, 0, 0, 0, 1)
    x11.XSync(d, 0)
    x11.XCloseDisplay(d)


class Scaling(GameTest):
    def test_every_game_pixel_is_a_whole_block_at_every_scale(self):
        for scale, aspect in ((1, False), (2, False), (3, False), (5, False), (2, True),
                              (3, True)):
            args = ["--scale", str(scale)] + (["--aspect"] if aspect else ["--no-aspect"])
            with self.subTest(scale=scale, aspect=aspect), XSession("1920x1400x24") as xs, \
                    GameFolder() as folder:
                game = self.start_with_window(xs, args, folder=folder)
                height = row_top(200, scale, aspect)
                self.assertEqual(xs.geometry(game.window), (320 * scale, height))
                picture = picture_when(xs, game.window, lambda p: shown_share(p) > 0.5, 60)
                self.assertIsNotNone(picture, "the menu never showed")
                self.assertEqual(mixed_blocks(picture, scale, aspect)[:10], [])
                self.assertEqual(game.stop(), 0)

    def test_an_exposed_window_shows_the_whole_picture_again(self):
        with XSession() as xs, GameFolder() as folder:
            game = self.start_with_window(xs, folder=folder)
            window = game.window
            before = picture_when(xs, window, lambda p: shown_share(p) > 0.5, 60)
            self.assertIsNotNone(before, "the menu never showed")
            clear_and_expose(xs, window)
            # Most of the menu stands still (its background): only an
            # exposure redrawn from the picture brings it back.
            again = picture_when(xs, window, lambda p: shown_share(p) > 0.5, timeout=30)
            self.assertIsNotNone(again, "the window came back black")
            self.assertEqual(game.stop(), 0)


if __name__ == "__main__":
    unittest.main()
