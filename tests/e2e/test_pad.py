"""Whole sessions played with a game pad only, on the real program: SDL's
virtual game controller stands in for the pad (no machine here has a pad
device), plugged in through the program's test pad FIFO
(ZENTROK_TEST_PAD_FIFO, src/platform/pads/pad_test_fifo.h) after start-up, pulled
out and plugged in again; a game paused and resumed with Start, a name typed
with the D-pad into the hall of fame and the game's recording."""

import os
import struct
import unittest

from game_run import GameTest
from player import FAME_ROW, GAME_ROW, PAL, QUIT_ROW, Player, on, shows
from scores import file_bytes, read, score_path, table_of, write
from test_pause import paused, playing
from xsession import GameFolder, XSession

SHOTS = os.environ.get("ZENTROK_SCREENSHOTS")
STEEL = 163  # the lightest steel: only the base, the rockets and the heal have it
BASE_BLUE = 137  # the base's body


def selected(row):
    return lambda p: shows(p, 68, row)


# "ZK 7" with the D-pad. Up and Down step through A-Z, 0-9, space, . - ! ?
# and round; a new place begins at A with Up and at ? with Down; Right or
# South keeps the character and moves on.
NAME = "ZK 7"
NAME_TAPS = (["dpdown"] * 16 + ["dpright"] + ["dpup"] * 11 + ["a"] + ["dpdown"] * 5
             + ["dpright"] + ["dpdown"] * 8)


class PadSession(GameTest):
    def keep(self, picture, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            picture.save_png(os.path.join(SHOTS, name + ".png"))

    def plug_in(self, player, pad):
        """Attached; then one press of the D-pad moves the selection one row
        down, one up. Nothing shows that the program has picked the pad up,
        so presses go on until one moves the selection (ups at the top do
        nothing)."""
        pad.send("attach")
        player.tap_until("dpdown", lambda p: shows(p, 68, FAME_ROW) or shows(p, 68, QUIT_ROW),
                         "the pad's first press")
        player.tap_until("dpup", selected(GAME_ROW), "Game selected again")
        player.hold("dpdown", selected(FAME_ROW), "Hall of fame selected")
        player.hold("dpup", selected(GAME_ROW), "Game selected again")

    def start_with_pad(self, xs, folder):
        """The program on a hall of fame that a game of score 0 enters, with
        the pad plugged in after start-up and moving the selection: its
        player, whose inputs are the pad's, and the pad."""
        write(score_path(folder), file_bytes(table_of(-1)))
        player = Player.start_with_pad(self, xs, folder)
        pad = player.inputs
        self.plug_in(player, pad)
        return player, pad

    def test_a_session_played_with_a_pad(self):
        with XSession() as xs, GameFolder() as folder:
            # Plugged in after start-up; the D-pad moves the selection.
            player, pad = self.start_with_pad(xs, folder)

            # The south button is Enter in the menu: a game.
            game = player.to_game()
            self.keep(game, "pad_game")
            player.immortal()  # so that no bomb ends this game before the pad does
            self.assertTrue(shows(game, STEEL, (173, 156, 178, 180), 8), "the ready rocket")

            # ... and Space in a game: held, it fires a rocket after another.
            flying = player.hold("a", lambda p: shows(p, STEEL, (170, 0, 185, 150), 8),
                                 "a rocket in flight")
            self.keep(flying, "pad_rocket")

            # The left stick, past its dead zone, moves the base left.
            blue = PAL[BASE_BLUE]
            pad.send("axis leftx -30000")
            moved = player.wait_for(lambda p: p.count(blue, 150, 182, 210, 200) < 5
                                    and p.count(blue, 0, 182, 150, 200) > 40, "the base moved left")
            pad.send("axis leftx 0")
            self.keep(moved, "pad_moved")

            # Back is Esc: the game ends on the game-over screen; any button
            # goes on to the name entry.
            player.to_name_entry()

            # Back ends the name entry as Esc does: "Anonymous".
            fame = player.hold("back", on("hall_of_fame"), "the hall of fame")
            self.keep(fame, "pad_hall_of_fame")
            self.assertGreater(fame.count(PAL[64], 60, 40, 90, 56), 10,
                               "a name as long as Anonymous in row 0")
            player.tap_until("y", selected(GAME_ROW), "back on the menu")  # any button leaves it

            # Pulled out and plugged in again: still the game's pad.
            pad.send("detach")
            self.plug_in(player, pad)
            player.hold("dpdown", selected(FAME_ROW), "Hall of fame selected")
            player.hold("dpdown", selected(QUIT_ROW), "Quit selected")
            player.inputs.down("start")  # Start is Enter: Quit
            self.assertEqual(player.game.wait(), 0)
            self.assertNotIn("bad command", player.game.err())

            # Row 0: the game's score (a rocket fired above may have hit the
            # ship) under "Anonymous"; the old first place one row down.
            saved = read(score_path(folder))
            self.assertGreaterEqual(struct.unpack("<i", saved[3:7])[0], 0)
            self.assertEqual(saved[11:21], b"Anonymous\0")
            self.assertEqual(struct.unpack("<i", saved[27:31])[0], -1)

    def test_the_fire_pause_and_back_buttons_are_the_ones_bound(self):
        with XSession() as xs, GameFolder() as folder:
            config = os.path.join(os.path.dirname(folder), "config", "zentrok")
            os.makedirs(config)
            write(os.path.join(config, "zentrok.cfg"),
                  b"pad_fire = x\npad_pause = rightshoulder\npad_back = b\n")
            player, pad = self.start_with_pad(xs, folder)
            player.to_game()  # south is still Enter on the menu
            player.immortal()
            # South no longer fires; X does.
            pad.tap("a")
            self.assertFalse(xs.wait_for(lambda: shows(player.picture(), STEEL, (170, 0, 185, 150),
                                                       8), 1.0, 0.1), "south fired")
            player.hold("x", lambda p: shows(p, STEEL, (170, 0, 185, 150), 8), "a rocket from X")
            player.hold("rightshoulder", paused, "paused by the right shoulder")
            player.hold("rightshoulder", playing, "the game again")
            player.hold("b", on("game_over"), "the game ended by B")
            self.assertEqual(player.game.stop(), 0)

    def test_start_pauses_and_a_name_typed_with_the_pad(self):
        with XSession() as xs, GameFolder() as folder:
            player, pad = self.start_with_pad(xs, folder)
            player.to_game()

            # Start pauses the game: the picture stays, dimmed, with PAUSED.
            first = player.hold("start", paused, "PAUSED")
            self.keep(first, "pad_paused")
            self.assertFalse(xs.wait_for(lambda: player.picture().rgb != first.rgb, 1.0, 0.2),
                             "something moved while paused")
            # Start again goes on, and the game moves.
            again = player.hold("start", playing, "the game again")
            self.assertTrue(xs.wait_for(lambda: player.picture().rgb != again.rgb, 10, 0.1),
                            "the game goes on")

            # The game ends (Back); the name is typed with the D-pad and
            # entered with Start.
            player.to_name_entry()
            for button in NAME_TAPS:
                pad.tap(button)
            width = 8 * len(NAME)  # the small font's letters are 8 pixels wide
            typed = player.wait_for(lambda p: p.count(PAL[10], 100, 80, 100 + width, 96) >= width,
                                    "the name typed")
            self.keep(typed, "pad_name_entry")
            player.hold("start", on("hall_of_fame"), "the hall of fame")
            player.leave_hall_of_fame()
            pad.down("back")  # Back is Esc: Quit (the pad is not let go of a program that ended)
            self.assertEqual(player.game.wait(), 0)
            self.assertEqual(read(score_path(folder))[11:11 + len(NAME) + 1],
                             NAME.encode() + b"\0")

            # The game's recording carries the name, and its playback says so
            # in the title, with the score.
            listed = self.run_to_end(xs, ["--list-replays"], folder).out()
            self.assertIn("  " + NAME + "\n", listed)
            score = struct.unpack("<i", read(score_path(folder))[3:7])[0]
            watch = self.start(xs, ["--playback", "last"], folder)
            window = watch.wait_for_window()
            title = xs.run(["xprop", "-id", str(window), "WM_NAME"]).stdout
            self.assertEqual(title, 'WM_NAME(STRING) = "Zentrok - replay: "%s", score %d"\n'
                             % (NAME, score))
            self.assertEqual(watch.stop(), 0)


if __name__ == "__main__":
    unittest.main()
