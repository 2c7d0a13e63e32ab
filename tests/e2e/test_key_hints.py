"""The line of keys the game writes under a screen's picture (drawn over a
copy of it, as a notice is): over the title menu of a player's first three
starts, and gone from the fourth, the menu's own pixels under it then, as
the preview tool draws them; the pause and the name entry name the
keyboard's keys, or a pad's once it is used. ZENTROK_SCREENSHOTS=DIR keeps
the pictures (docs/screenshots has them)."""

import os
import subprocess
import tempfile
import unittest

from game_run import GameTest
from player import GAME_ROW, Player, on, shows, torches_burn
from scores import file_bytes, score_path, table_of, write
from test_pause import paused
from test_preview_matches_game import PREVIEW, png_pixels
from xsession import DATA_DIR, GameFolder, XSession, same_colour

SHOTS = os.environ.get("ZENTROK_SCREENSHOTS")
UNDER_QUIT = 178  # the menu's rows from here down hold no moving part
MIDDLE = range(150, 170)  # every line is wider than this, centred


def hint_shown(picture):
    """The box's frame at the bottom of the picture: one grey, neither black
    nor the background's blues, across its middle, on its lowest row."""
    for y in range(199, UNDER_QUIT, -1):
        row = {picture.pixel(x, y) for x in MIDDLE}
        if len(row) == 1:
            (r, g, b), = row
            if r == g == b and r > 0:
                return True
    return False


class KeyHints(GameTest):
    def keep(self, picture, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            picture.save_png(os.path.join(SHOTS, name + ".png"))

    def test_the_title_hint_goes_after_three_starts_leaving_the_menus_own_pixels(self):
        self.assertTrue(PREVIEW, "ZENTROK_PREVIEW names the preview tool")
        with GameFolder() as folder, tempfile.TemporaryDirectory() as out:
            subprocess.run([PREVIEW, DATA_DIR, out], check=True, stdout=subprocess.DEVNULL)
            w, h, rgb = png_pixels(os.path.join(out, "title.png"))
            scale = w // 320

            def own_pixels_differing(picture):
                def preview(x, y):
                    i = ((y * scale + scale // 2) * w + x * scale + scale // 2) * 3
                    return tuple(rgb[i:i + 3])

                return sum(1 for y in range(UNDER_QUIT, 200) for x in range(320)
                           if not same_colour(picture.pixel(x, y), preview(x, y)))

            def line(picture):
                return [picture.pixel(x, y) for y in range(UNDER_QUIT, 200) for x in range(320)]

            # Each start with a sound card: a run with a notice to show (no
            # sound card is one) shows no line of keys under the menu.
            for start in range(1, 5):
                with self.subTest(start=start), XSession() as xs:
                    if start == 1:
                        player = Player.start_with_pad(self, xs, folder, sound=True)
                    else:
                        player = Player.start(self, xs, folder, sound=True)
                    if start <= 3:
                        shown = player.wait_for(hint_shown, "the keys under the menu")
                        if start == 1:
                            self.keep(shown, "title_hint")
                            # A pad used: the line names its buttons.
                            player.inputs.send("attach")
                            with_pad = player.tap_until(
                                "dpdown", lambda p: hint_shown(p) and line(p) != line(shown),
                                "the keys of the pad under the menu")
                            self.keep(with_pad, "title_hint_pad")
                            player.tap_until("dpup", lambda p: shows(p, 68, GAME_ROW),
                                             "Game selected again")
                    else:
                        menu = player.at_menu()
                        self.assertFalse(hint_shown(menu), "no keys after three starts")
                        self.assertTrue(
                            xs.wait_for(lambda: own_pixels_differing(player.picture()) == 0, 30,
                                        0.2),
                            "the menu's own pixels under where the keys were: %d differ" %
                            own_pixels_differing(player.picture()))
                    if start == 1:
                        player.inputs.down("back")  # Quit; a program that ended takes no let-go
                        self.assertEqual(player.game.wait(), 0)
                    else:
                        player.quit_from_menu()

    def test_the_pause_and_the_name_entry_name_the_keys_of_the_device_in_use(self):
        pictures = {}
        for device in ("keyboard", "pad"):
            with self.subTest(device=device), XSession() as xs, GameFolder() as folder:
                write(score_path(folder), file_bytes(table_of(-1)))  # any game enters
                if device == "pad":
                    player = Player.start_with_pad(self, xs, folder)
                    player.inputs.send("attach")
                    player.tap_until("a", on("game"), "a game, started with the pad")
                    start, back = "start", "back"
                else:
                    player = Player.start(self, xs, folder)
                    player.to_game()
                    start, back = "p", "Escape"
                pictures[device, "pause"] = player.hold(start, paused, "the pause")
                player.hold(start, lambda p: not paused(p), "the game again")
                player.hold(back, on("game_over"), "the game-over screen")
                pictures[device, "game_over"] = player.wait_for(
                    lambda p: torches_burn(p) and hint_shown(p), "press a key")
                player.inputs.tap(player.inputs.any)
                pictures[device, "name_entry"] = player.wait_for(
                    lambda p: on("name_entry")(p) and hint_shown(p), "the name entry's keys")
                for screen in ("pause", "name_entry"):
                    self.keep(pictures[device, screen], "%s_%s" % (screen, device))
                player.game.stop()
        # The name entry's picture is still: its line alone tells the devices apart.
        def line(picture):
            return [picture.pixel(x, y) for y in range(UNDER_QUIT, 200) for x in range(320)]

        self.assertNotEqual(line(pictures["keyboard", "name_entry"]),
                            line(pictures["pad", "name_entry"]),
                            "the name entry names the pad's keys, not the keyboard's")


if __name__ == "__main__":
    unittest.main()
