"""The pictures in docs/ are what the game shows: the preview tool's hall of
fame, drawn by the game's own screen on the test backend, against the hall
of fame of the real program in its window, pixel by pixel."""

import os
import struct
import subprocess
import tempfile
import time
import unittest

from xsession import (BINARY, DATA_DIR, GameFolder, Picture, XSession, allegro_config,
                      game_env, game_palette, same_colour)

PREVIEW = os.environ.get("ZENTROK_PREVIEW", "")
SHOTS = os.environ.get("ZENTROK_SCREENSHOTS")

# A table with a row of each kind: long and short names, one to three digits.
TABLE = [(212, 83, b"Katka"), (187, 79, b"Miro"), (150, 74, b"Zuzana"), (121, 70, b"Peter"),
         (96, 66, b"Ondrej"), (71, 61, b"Lucia"), (48, 55, b"Anonymous"), (30, 47, b"Jano"),
         (12, 38, b"Eva"), (0, 0, b"Anonymous")]


def score_file():
    return b"001" + b"".join(struct.pack("<ii16s", s, r, n) for s, r, n in TABLE)


def png_pixels(path):
    """The PNG's pixels as RGB bytes, with its width and height."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          check=True, text=True).stdout.split()
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                         check=True).stdout
    return int(size[0]), int(size[1]), rgb


class PreviewMatchesGame(unittest.TestCase):
    def test_the_hall_of_fame_preview_is_the_games_picture(self):
        self.assertTrue(PREVIEW, "ZENTROK_PREVIEW names the preview tool")
        pal = game_palette(os.path.join(DATA_DIR, "ZENTROK.DAT"))
        with GameFolder() as folder, tempfile.TemporaryDirectory() as out:
            scores = os.path.join(folder, "SCORE.DAT")
            with open(scores, "wb") as f:
                f.write(score_file())
            subprocess.run([PREVIEW, DATA_DIR, out, scores], check=True,
                           stdout=subprocess.DEVNULL)
            w, h, rgb = png_pixels(os.path.join(out, "hall_of_fame.png"))
            scale = w // 320
            self.assertEqual((w, h), (320 * scale, 200 * scale))

            def preview_pixel(x, y):
                i = ((y * scale + scale // 2) * w + x * scale + scale // 2) * 3
                return tuple(rgb[i:i + 3])

            def differing(picture):
                return sum(1 for y in range(200) for x in range(320)
                           if not same_colour(picture.pixel(x, y), preview_pixel(x, y)))

            with XSession() as xs:
                home = tempfile.mkdtemp(prefix="zentrok-home-")
                allegro_config(home, no_device=True)
                proc = subprocess.Popen([BINARY], cwd=folder,
                                        env=game_env(xs.env, folder, HOME=home),
                                        stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                self.addCleanup(lambda: proc.poll() is None and proc.kill())
                self.assertTrue(xs.wait_for(lambda: xs.windows() != [], 30), "no window")
                (window,) = xs.windows()
                xs.run(["xdotool", "windowactivate", "--sync", str(window)])
                selected = pal[68]
                self.assertTrue(xs.wait_for(
                    lambda: Picture(xs, window).count(selected, 55, 80, 270, 110) > 20, 30,
                    step=0.2), "the menu")
                time.sleep(0.5)  # the fade-in is over
                xs.key("Tab")
                # The table stays up at least 150 ticks (0.4 s) and until a key.
                end = time.monotonic() + 15
                while True:
                    picture = Picture(xs, window)
                    n = differing(picture)
                    if n == 0 or time.monotonic() > end:
                        break
                    time.sleep(0.2)
                if SHOTS:
                    os.makedirs(SHOTS, exist_ok=True)
                    picture.save_png(os.path.join(SHOTS, "hall_of_fame_beside_preview.png"))
                self.assertEqual(n, 0, "game pixels that differ from the preview")


if __name__ == "__main__":
    unittest.main()
