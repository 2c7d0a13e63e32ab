"""The pictures in docs/ are what the game shows: the preview tool's hall of
fame, drawn by the game's own screen on the test backend, against the hall
of fame of the real program in its window, pixel by pixel."""

import os
import subprocess
import tempfile
import unittest

from game_run import GameTest
from player import Player, on
from scores import file_bytes, rows, write
from xsession import DATA_DIR, GameFolder, XSession, same_colour

PREVIEW = os.environ.get("ZENTROK_PREVIEW", "")
SHOTS = os.environ.get("ZENTROK_SCREENSHOTS")

# A table with a row of each kind: long and short names, one to three digits.
TABLE = rows((b"Katka", 212, 83), (b"Miro", 187, 79), (b"Zuzana", 150, 74), (b"Peter", 121, 70),
             (b"Ondrej", 96, 66), (b"Lucia", 71, 61), (b"Anonymous", 48, 55), (b"Jano", 30, 47),
             (b"Eva", 12, 38), (b"Anonymous", 0, 0))


def png_pixels(path):
    """The PNG's pixels as RGB bytes, with its width and height."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          check=True, text=True).stdout.split()
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                         check=True).stdout
    return int(size[0]), int(size[1]), rgb


class PreviewMatchesGame(GameTest):
    def test_the_hall_of_fame_preview_is_the_games_picture(self):
        self.assertTrue(PREVIEW, "ZENTROK_PREVIEW names the preview tool")
        with GameFolder() as folder, tempfile.TemporaryDirectory() as out:
            scores = os.path.join(folder, "SCORE.DAT")
            write(scores, file_bytes(TABLE))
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
                player = Player.start(self, xs, folder)
                # The table stays up until a key; its fade-in ends on the picture.
                player.hold("Tab", on("hall_of_fame"), "the hall of fame")
                xs.wait_for(lambda: differing(player.picture()) == 0, 30, 0.2)
                picture = player.picture()
                if SHOTS:
                    os.makedirs(SHOTS, exist_ok=True)
                    picture.save_png(os.path.join(SHOTS, "hall_of_fame_beside_preview.png"))
                self.assertEqual(differing(picture), 0, "game pixels that differ from the preview")


if __name__ == "__main__":
    unittest.main()
