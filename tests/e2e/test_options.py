"""The options screen on the real program, driven by the keys and by the pad:
each setting changed takes effect at once where it can (the window's size,
the effects' loudness in a captured audio file, a rebound key moving the
base in the next game, a focus loss that no longer pauses) and is kept in
zentrok.cfg with the player's own lines; and a problem with zentrok.cfg is
shown over the first seconds of the title menu, then gone, and on the
options screen's status line."""

import os
import shutil
import subprocess
import tempfile
import unittest

from game_run import GameTest
from player import GAME_ROW, PAL, STATUS_LINE, Player, notice_shown, shows
from xsession import GameFolder, XSession, capture_levels

SHOTS = os.environ.get("ZENTROK_SCREENSHOTS")
# The screen's layout (src/options/options_draw.h): the list's lines from y
# 20, 15 apart, the chosen one marked in colour 68 at x 12.
FIRST_LINE_Y, LINE_PITCH = 20, 15
MARKER = (12, 20, 22, 155)
FOOT = (10, 158, 310, 200)  # the help, and the status line in colour 12
NOTE = 7  # the status line's colour when it is no problem (light grey)
BASE_BLUE = 137  # the base's body
# A captured level above the music at volume 5 (about 1,400 at its loudest
# through the default synthesiser, over the first two minutes; at volume 20
# it passes 6,900): an effect at half its volume or more.
EFFECT = 4000


def options_shown(picture):
    return shows(picture, 68, MARKER, 5) and shows(picture, 15, (130, 0, 190, 16), 10)


def marked_line(picture):
    """The list line the marker stands on, or None."""
    for line in range(9):
        y = FIRST_LINE_Y + line * LINE_PITCH
        if picture.count(PAL[68], 12, y, 22, y + LINE_PITCH) >= 5:
            return line
    return None


def settings_path(folder):
    return os.path.join(os.path.dirname(folder), "config", "zentrok", "zentrok.cfg")


def write_settings(folder, text):
    os.makedirs(os.path.dirname(settings_path(folder)), exist_ok=True)
    with open(settings_path(folder), "w") as f:
        f.write(text)


def settings(folder):
    try:
        with open(settings_path(folder)) as f:
            return f.read()
    except FileNotFoundError:
        return ""


class Options(GameTest):
    def keep(self, picture, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            picture.save_png(os.path.join(SHOTS, name + ".png"))

    def until(self, xs, test, what, timeout=60):
        self.assertTrue(xs.wait_for(test, timeout, 0.05), what)

    def key_to_line(self, player, key, line):
        """The key pressed once (the screen reads its buffer, so none is lost):
        the picture then changes, with the marker on that line of the screen."""
        before = player.picture().rgb
        player.inputs.tap(key)
        player.wait_for(lambda p: p.rgb != before and marked_line(p) == line,
                        "line %d chosen" % line)

    def change(self, player, folder, key, line_in_file, what):
        """The key held until the settings file holds the line (a press and
        its release sent back to back can fall between two of the screen's
        looks at the keys: the servers repeat no key, so holding it is one
        press)."""
        player.inputs.down(key)
        try:
            self.until(player.xs, lambda: line_in_file in settings(folder), what)
        finally:
            player.inputs.up(key)

    def sample_level(self, player, capture, key):
        """The loudest of the capture while the key's sample plays: the
        capture's own length is the clock, not the wall's. It is taken once
        the capture has caught up with the sounds before (the last second of
        it holds none, only the quiet music), since it may run behind."""
        if not player.xs.wait_for(
                lambda: max(capture_levels(capture)[-4:], default=EFFECT) < EFFECT, 60, 0.05):
            levels = capture_levels(capture)
            self.fail("the sounds before have been captured: the capture holds %.2f s, its last"
                      " windows' levels %s" % (len(levels) / 4, levels[-16:]))
        # The last window may be a part one, which the sample may begin in.
        before = max(len(capture_levels(capture)) - 1, 0)
        player.inputs.tap(key)
        self.until(player.xs, lambda: len(capture_levels(capture)) >= before + 12,
                   "the capture goes on")
        return max(capture_levels(capture)[before:])

    def test_each_setting_changed_with_the_keys_takes_effect_and_is_kept(self):
        with XSession() as xs, GameFolder() as folder:
            # The music very low: the effects stand out, and a song keeps the
            # captured stream flowing (it stalls with nothing to play).
            own = "# my settings\nmusic_volume = 5   # effects first, please\n# the end\n"
            write_settings(folder, own)
            home = tempfile.mkdtemp(prefix="zentrok-home-")
            self.addCleanup(shutil.rmtree, home, True)
            player = Player.start(self, xs, folder, home=home, sound=True)
            capture = os.path.join(home, "capture.raw")
            self.assertEqual(xs.geometry(player.window), (960, 600))

            opened = player.hold("o", options_shown, "the options screen")
            self.keep(opened, "options")
            self.assertEqual(marked_line(opened), 1, "Fullscreen, under Display")

            # Display: each change applied at once. (moves to a line, the
            # key that changes it, the line the file then holds, the window)
            for moves, key, kept, size in (
                    ((("Down", 2),), "Left", "scale = 2", (640, 400)),  # Scale
                    ((("Down", 3),), "Right", "aspect = yes", (640, 480)),  # Aspect
                    ((), "Left", "aspect = no", (640, 400)),
                    ((("Up", 2), ("Up", 1)), "Return", "fullscreen = yes", (1024, 768)),
                    ((), "Return", "fullscreen = no", (640, 400))):
                for move, line in moves:
                    self.key_to_line(player, move, line)
                self.change(player, folder, key, kept, kept)
                self.until(xs, lambda: xs.geometry(player.window) == size, "%s: %s" % (kept, size))

            # Sound: the move sound plays at the volume just set.
            for line in (2, 3, 4):  # Scale, Aspect, Scaling
                self.key_to_line(player, "Down", line)
            self.key_to_line(player, "Down", 6)  # Sound (under its heading)
            self.key_to_line(player, "Down", 7)  # Music
            self.key_to_line(player, "Down", 8)  # Music synth
            loud = self.sample_level(player, capture, "Down")  # Sound volume, at 255
            # A tenth a step: 90% is 230, ..., 40% is 102.
            for volume in (230, 204, 179, 153, 128, 102):
                self.change(player, folder, "Left", "sound_volume = %d" % volume, "%d" % volume)
            half = self.sample_level(player, capture, "Right")  # at 50%, 128
            self.assertIn("sound_volume = 128", settings(folder))
            for volume in (102, 77, 51, 26, 0):
                self.change(player, folder, "Left", "sound_volume = %d" % volume, "%d" % volume)
            # At 0 the effects are silent (and with them the synthesiser's
            # music, which plays through the same mixer).
            silent = self.sample_level(player, capture, "Left")
            self.assertGreater(loud, 8000, "the effects at full volume")
            self.assertTrue(loud * 0.3 < half < loud * 0.8, "half as loud: %d against %d"
                            % (half, loud))
            self.assertLess(silent, loud * 0.25, "silent: %d against %d" % (silent, loud))
            self.change(player, folder, "Right", "sound_volume = 26", "10%")

            # Controls: a key setting takes the next key pressed; pause on
            # focus loss turned off.
            # The list scrolls: 21 lines, 9 shown, the one chosen kept at the bottom.
            self.key_to_line(player, "Down", 8)  # Music volume
            # Key left, Key right, Key fire, Pad fire, Pad pause, Pad back, Pause on focus loss
            for _ in range(7):
                self.key_to_line(player, "Down", 8)
            self.keep(player.picture(), "options_controls")
            self.change(player, folder, "Return", "pause_on_focus_loss = no", "no pause")
            # Up to Key left, which brings its heading into view.
            for line in (5, 4, 3, 2, 1, 1):
                self.key_to_line(player, "Up", line)
            player.inputs.tap("Return")
            self.until(xs, lambda: shows(player.picture(), NOTE, FOOT, 50), "asked for a key")
            self.change(player, folder, "a", "key_left = a", "a moves left")
            player.hold("Escape", lambda p: shows(p, 68, GAME_ROW), "the menu again")

            text = settings(folder)
            for line in ("scale = 2\n", "aspect = no\n", "fullscreen = no\n",
                         "sound_volume = 26\n", "pause_on_focus_loss = no\n", "key_left = a\n"):
                self.assertIn(line, text)
            self.assertTrue(text.startswith(own), "the player's lines first, as they were")

            # The next game: A moves the base left; another window taking the
            # focus does not pause it.
            player.to_game()
            player.immortal()
            blue = PAL[BASE_BLUE]
            player.hold("a", lambda p: p.count(blue, 150, 182, 210, 200) < 5
                        and p.count(blue, 0, 182, 150, 200) > 40, "the base moved left with A")
            other = subprocess.Popen(["xev", "-name", "Other", "-geometry", "80x80+700+500"],
                                     env=xs.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            self.addCleanup(other.kill)
            self.until(xs, lambda: xs.windows("^Other$") != [], "the other window")
            xs.run(["xdotool", "windowactivate", "--sync", str(xs.windows("^Other$")[0])])
            first = player.picture()
            self.until(xs, lambda: player.picture().rgb != first.rgb, "the game goes on", 10)
            self.assertTrue(shows(player.picture(), 11, STATUS_LINE), "not paused")
            self.assertEqual(player.game.stop(), 0)

    def test_the_other_settings_filled_fullscreen_restarts_and_the_other_keys(self):
        with XSession() as xs, GameFolder() as folder:
            write_settings(folder, "# mine\n")
            player = Player.start(self, xs, folder)
            opened = player.hold("o", options_shown, "the options screen")
            self.assertEqual(marked_line(opened), 1, "Fullscreen, under Display")

            # Filled: the picture reaches the desktop's left edge, which the
            # whole scale (960 of 1024 columns) leaves black.
            def left_edge_lit():
                rgb = xs.root_rgb()
                return sum(1 for y in range(100, 660, 4) for x in range(0, 24, 4)
                           if rgb[(y * 1024 + x) * 3:(y * 1024 + x) * 3 + 3] != b"\0\0\0") > 20

            self.change(player, folder, "Return", "fullscreen = yes", "fullscreen")
            self.until(xs, lambda: xs.geometry(player.window) == (1024, 768), "fullscreen")
            self.assertFalse(left_edge_lit(), "a whole scale, centred on black")
            for line in (2, 3, 4):  # Scale, Aspect, Scaling
                self.key_to_line(player, "Down", line)
            self.change(player, folder, "Right", "scaling = fill", "fill")
            self.until(xs, left_edge_lit, "the picture fills the desktop")
            self.change(player, folder, "Left", "scaling = integer", "integer")
            self.until(xs, lambda: not left_edge_lit(), "a whole scale again")

            # Sound and music wait for the next start, and say so.
            for line, key, kept in ((6, "Return", "sound = no"), (7, "Return", "music = no")):
                self.key_to_line(player, "Down", line)
                self.change(player, folder, key, kept, kept)
                self.until(xs, lambda: shows(player.picture(), NOTE, FOOT, 50),
                           "%s: from the next start" % kept)
            for _ in range(3):  # Music synth, Sound volume, Music volume (the list scrolls)
                self.key_to_line(player, "Down", 8)
            self.change(player, folder, "Left", "music_volume = 153", "the music's volume")

            # Key right and key fire take the next key pressed.
            self.key_to_line(player, "Down", 8)  # Key left
            for key, kept in (("d", "key_right = d"), ("s", "key_fire = s")):
                self.key_to_line(player, "Down", 8)
                player.inputs.tap("Return")
                self.until(xs, lambda: shows(player.picture(), NOTE, FOOT, 50), "asked for a key")
                self.change(player, folder, key, kept, kept)
            player.hold("Escape", lambda p: shows(p, 68, GAME_ROW), "the menu again")
            self.assertTrue(settings(folder).startswith("# mine\n"), "the player's line kept")

            # The next game: D moves the base right.
            player.to_game()
            player.immortal()
            blue = PAL[BASE_BLUE]
            player.hold("d", lambda p: p.count(blue, 0, 182, 150, 200) < 5
                        and p.count(blue, 170, 182, 320, 200) > 40, "the base moved right with D")
            self.assertEqual(player.game.stop(), 0)

    def test_the_pad_opens_and_drives_the_options(self):
        with XSession() as xs, GameFolder() as folder:
            player = Player.start_with_pad(self, xs, folder)
            player.inputs.send("attach")
            # Nothing shows that the pad is picked up: Y again until it opens.
            opened = player.tap_until("y", options_shown, "the options from the pad's Y")
            self.keep(opened, "options_pad")
            self.key_to_line(player, "dpdown", 2)  # Scale
            player.inputs.tap("dpleft")
            self.until(xs, lambda: xs.geometry(player.window) == (640, 400), "a 2x window")
            self.key_to_line(player, "dpdown", 3)  # Aspect
            player.inputs.tap("a")  # Enter: the next value
            self.until(xs, lambda: xs.geometry(player.window) == (640, 480), "4:3")
            player.inputs.tap("back")  # once: on the menu it would quit
            player.wait_for(lambda p: shows(p, 68, GAME_ROW), "the menu again")
            self.assertIn("scale = 2\n", settings(folder))
            self.assertIn("aspect = yes\n", settings(folder))
            self.assertEqual(player.game.stop(), 0)

    def test_a_problem_in_the_settings_is_shown_over_the_menu_then_gone(self):
        with XSession() as xs, GameFolder() as folder:
            write_settings(folder, "# mine\nscael = 3\n")
            player = Player.start(self, xs, folder)

            notice = notice_shown
            shown = player.wait_for(notice, "the notice over the menu")
            self.keep(shown, "notice")
            self.assertTrue(shows(shown, 68, GAME_ROW), "over the menu, which goes on")
            self.assertIn("line 2: unknown setting 'scael' (did you mean 'scale'?)",
                          player.game.err(), "and said on stderr as before")
            gone = player.wait_for(lambda p: not notice(p) and shows(p, 68, GAME_ROW),
                                   "the menu without the notice", 30)
            self.keep(gone, "notice_gone")
            for _ in range(20):  # and it stays gone
                self.assertFalse(notice(player.picture()))
            status = player.hold("o", options_shown, "the options screen")
            self.assertTrue(shows(status, 12, FOOT, 50), "the status line says it")
            self.keep(status, "options_status")
            self.assertEqual(player.game.stop(), 0)


if __name__ == "__main__":
    unittest.main()
