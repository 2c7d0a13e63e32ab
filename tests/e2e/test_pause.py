"""The pause on the real program: P pauses a game (the picture stays, dimmed,
with PAUSED in the middle), Esc resumes it without ending the game, and
another window taking the focus pauses it too; another client grabbing the
keyboard for a moment (a desktop's global hotkey) takes no focus away."""

import ctypes
import ctypes.util
import subprocess
import unittest

from game_run import GameTest
from player import PAL, Player
from xsession import GameFolder, XSession

WHITE = 15
STATUS_LIVES = 11  # "Lifes:" in light cyan, dimmed while paused


def count(picture, index, box):
    return picture.count(PAL[index], *box)


def paused(p):
    return count(p, WHITE, (130, 90, 190, 110)) > 30 and count(p, STATUS_LIVES, (126, 0, 200, 14)) == 0


def playing(p):
    return count(p, STATUS_LIVES, (126, 0, 200, 14)) > 20


class KeyboardGrab:
    """Another client's grab of the whole keyboard, as a desktop's global
    hotkey makes: the focused window gets a FocusOut (mode NotifyGrab) and,
    when it ends, a FocusIn (NotifyUngrab), though its focus never moved."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                           ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
        self.x11.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.d = self.x11.XOpenDisplay(display.encode())

    def __enter__(self):
        root = self.x11.XDefaultRootWindow(self.d)
        status = self.x11.XGrabKeyboard(self.d, root, 0, 1, 1, 0)  # GrabModeAsync, CurrentTime
        self.x11.XSync(self.d, 0)
        assert status == 0, "the keyboard grab was refused (%d)" % status
        return self

    def __exit__(self, *exc):
        self.x11.XUngrabKeyboard(self.d, 0)
        self.x11.XSync(self.d, 0)
        self.x11.XCloseDisplay(self.d)


class Pause(GameTest):
    def test_a_keyboard_grab_is_no_focus_loss(self):
        with XSession() as xs, GameFolder() as folder:
            player = Player.start(self, xs, folder)
            player.to_game()
            player.immortal()  # no bomb may end this game
            for _ in range(2):
                with KeyboardGrab(xs.display):
                    # The game goes on under the grab: its picture moves on,
                    # twice (the stars and the alien move every frame).
                    for _ in range(2):
                        before = player.picture().rgb
                        player.wait_for(lambda p: p.rgb != before and playing(p),
                                        "the game going on under the grab")
                player.wait_for(lambda p: playing(p), "the game after the grab")
            self.assertFalse(paused(player.picture()))
            self.assertEqual(player.game.stop(), 0)

    def test_p_esc_and_the_focus(self):
        # The keyboard repeats here: a held Esc is the subject.
        with XSession(autorepeat=True) as xs, GameFolder() as folder:
            player = Player.start(self, xs, folder)
            player.to_game()
            player.immortal()  # no bomb may end this game

            # The pause keys are counted as they are pressed: a tap, which
            # the repeat cannot double.
            xs.key("p")
            first = player.wait_for(paused, "PAUSED")
            # Nothing moves while paused: the same picture a second later and
            # on (the game's stars and alien move every frame).
            self.assertFalse(xs.wait_for(lambda: player.picture().rgb != first.rgb, 1.0, 0.2),
                             "something moved while paused")

            # Esc held past the keyboard's repeat delay: resumed, not ended.
            xs.key("Escape", hold=0.8)
            player.wait_for(playing, "the game again")
            self.assertFalse(xs.wait_for(lambda: not playing(player.picture()), 1.0, 0.2),
                             "the game ended")
            self.assertEqual(count(player.picture(), 40, (100, 38, 220, 75)), 0, "no game-over screen")

            # Another window takes the focus: paused.
            other = subprocess.Popen(["xev", "-name", "Other", "-geometry", "80x80+700+500"],
                                     env=xs.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.addCleanup(other.kill)
            self.assertTrue(xs.wait_for(lambda: xs.windows("^Other$") != [], 60), "no other window")
            xs.run(["xdotool", "windowactivate", "--sync", str(xs.windows("^Other$")[0])])
            player.wait_for(paused, "PAUSED on the focus loss")
            other.kill()
            other.wait()
            xs.run(["xdotool", "windowactivate", "--sync", str(player.window)])
            xs.key("Pause")
            player.wait_for(playing, "the game after Pause")
            self.assertEqual(player.game.stop(), 0)


if __name__ == "__main__":
    unittest.main()
