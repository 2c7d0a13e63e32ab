"""A window that always fits: on a 1920x1080 desktop under a window manager
a scale larger than the desktop takes opens at the largest that it does,
and leaving full screen never opens a window larger than the screen; the
window and the frame the manager put round it inside the screen. On a 4K
desktop the window opens at 10, a resize saves 9, and the next start opens
at 9 with nothing to say about zentrok.cfg."""

import re
import unittest

from game_run import GameTest
from player import Player, notice_shown
from test_options import settings
from xsession import GameFolder, XSession

DESKTOP = (1920, 1080)


def outer_box(xs, window):
    """x, y, width and height on the screen of the outermost window holding
    the game's: the manager's frame round it."""
    w = window
    for _ in range(10):
        out = xs.run(["xwininfo", "-children", "-id", str(w)]).stdout
        m = re.search(r"Parent window id: (0x[0-9a-f]+)( \(the root window\))?", out)
        if not m or m.group(2):
            break
        w = int(m.group(1), 16)
    info = xs.run(["xwininfo", "-id", str(w)]).stdout

    def field(name):
        return int(re.search(name + r":\s+(-?\d+)", info).group(1))

    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height"))




class WindowFits(GameTest):
    def inside_screen(self, xs, window, desktop):
        x, y, w, h = outer_box(xs, window)
        return x >= 0 and y >= 0 and x + w <= desktop[0] and y + h <= desktop[1]

    def assert_window(self, xs, window, size, desktop=DESKTOP):
        """The window at size, and it and its frame inside the screen (the
        manager places it after mapping it: waited for)."""
        self.assertTrue(xs.wait_for(lambda: xs.geometry(window) == size, 30),
                        "%s, not %s" % (xs.geometry(window), size))
        self.assertTrue(xs.wait_for(lambda: self.inside_screen(xs, window, desktop), 30),
                        "window and frame at %s on a %dx%d screen" % (
                            outer_box(xs, window), *desktop))

    def test_on_a_4k_desktop_a_resize_saves_a_scale_the_next_start_reads_quietly(self):
        desktop = (3840, 2160)
        with XSession("3840x2160x24") as xs, GameFolder() as folder:
            # A sound card, so that the menu has no notice of its own.
            first = Player.start(self, xs, folder, sound=True)
            # 10 is the largest whole scale that fits with a frame: 3200x2000.
            self.assert_window(xs, first.window, (3200, 2000), desktop)
            xs.run(["xdotool", "windowsize", str(first.window), "3000", "1900"])
            self.assertTrue(xs.wait_for(lambda: "scale = 9\n" in settings(folder), 60),
                            "the resize saved: %r" % settings(folder))
            self.assertEqual(first.game.stop(), 0)

            again = Player.start(self, xs, folder, sound=True)
            self.assert_window(xs, again.window, (2880, 1800), desktop)
            self.assertFalse(notice_shown(again.picture()), "a notice over the menu")
            self.assertEqual(again.game.stop(), 0)
            self.assertNotIn("zentrok.cfg", again.game.err())

    def test_a_scale_too_large_opens_at_the_largest_that_fits(self):
        # 8 would be 2560x1600; 5 is the largest the screen takes with a frame.
        with XSession("1920x1080x24") as xs, GameFolder() as folder:
            game = self.start_with_window(xs, ["--scale", "8", "--no-aspect"], folder)
            self.assert_window(xs, game.window, (1600, 1000))
            self.assertEqual(game.stop(), 0)

    def test_leaving_full_screen_opens_a_window_that_fits(self):
        # 4:3 at 5 would be 1600x1200: the window opens at 4, and so again
        # after full screen.
        with XSession("1920x1080x24") as xs, GameFolder() as folder:
            game = self.start_with_window(xs, ["--scale", "5", "--aspect"], folder)
            self.assert_window(xs, game.window, (1280, 960))
            for _ in range(2):
                xs.key("F11")
                self.assertTrue(xs.wait_for(lambda: xs.geometry(game.window) == DESKTOP, 30),
                                xs.geometry(game.window))
                xs.key("F11")
                self.assert_window(xs, game.window, (1280, 960))
            self.assertEqual(game.stop(), 0)


if __name__ == "__main__":
    unittest.main()
