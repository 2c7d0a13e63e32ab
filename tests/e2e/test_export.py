"""A game played in the real program, with Print Screen pressed in it, then
exported and verified by `zentrok --export` and `--verify` with no desktop
(DISPLAY and WAYLAND_DISPLAY unset): the screenshot's two PNGs hold a frame
of the game as the headless playback shows it, the one at the window's scale
that frame scaled; the GIF has every frame at the game's pace, the WebM a
picture and a sound as long as the game; the replay verifies, frame for
frame, and a copy with its score changed does not."""

import glob
import os
import re
import shutil
import subprocess
import tempfile

from clip_files import bmp_indexes, gif_frames, png_indexes, recorded_score, webm_tracks, with_score
from game_run import Game, GameTest
from player import Player, notice_shown
from scores import file_bytes, score_path, table_of, write
from xsession import BINARY, DATA_DIR, GameFolder, XSession, allegro_config
import replay_games as rg

FRAME_CS = 100.0 * 10 * 3200 / 1193181  # rules/timing.h: a frame's 26.82 ms
SHORT_GAME = [(("Right", "space"), 1.5), (("Left", "space"), 1.5)]


def openbox_without_print(folder):
    """openbox's own configuration less its keybindings of Print (it runs
    a screenshot tool of its own there, as many desktops do): the path."""
    with open("/etc/xdg/openbox/rc.xml") as f:
        rc = f.read()
    rc = re.sub(r'<keybind key="(A-)?Print">.*?</keybind>', "", rc, flags=re.S)
    path = os.path.join(folder, "rc.xml")
    with open(path, "w") as f:
        f.write(rc)
    return path


OPUS_PACKET = 0.020  # seconds of sound in one Opus packet, as the export writes them

class Export(GameTest):
    def setUp(self):
        super().setUp()
        self.home = tempfile.mkdtemp(prefix="zentrok-export-")
        self.addCleanup(shutil.rmtree, self.home, True)
        allegro_config(self.home, no_device=True)
        self.pictures = os.path.join(self.home, "pictures")

    def shots(self):
        return sorted(glob.glob(os.path.join(self.pictures, "Zentrok", "*.png")))

    def headless(self, *args, **extra):
        """The program with no desktop at all: (status, output)."""
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, "data"), **extra)
        run = subprocess.run([BINARY, "--data", DATA_DIR] + list(args), env=env,
                             capture_output=True, text=True, timeout=300)
        self.keep_text(" ".join(args[:1]), run.stdout + run.stderr)
        return run.returncode, run.stdout + run.stderr

    def test_print_screen_then_the_game_exported_and_verified_headless(self):
        rc = openbox_without_print(self.home)
        with XSession(window_manager_args=["--config-file", rc]) as xs, GameFolder() as folder:
            write(score_path(folder), file_bytes(table_of(-1)))
            game = Game(self, xs, [], cwd=folder,
                        env=rg.run_env(xs, self.home, XDG_PICTURES_DIR=self.pictures,
                                       ZENTROK_REPLAY_FRAME_HASHES="1"))
            player = Player(self, game)

            def visit(screen, picture):
                if screen != "game":
                    return
                xs.key("Print")
                player.wait_for(notice_shown, "the screenshot's notice over the game")
                if not xs.wait_for(lambda: len(self.shots()) == 2, 60):
                    self.fail("no two screenshots: %s" % self.shots())

            self.assertEqual(player.play_through("TESTER", SHORT_GAME, visit), 0)
            self.assertIn("screenshot saved as", game.err())
        (replay,) = rg.replays(self.home)

        # Every frame's picture as recorded (the hashes), and the result.
        status, out = self.headless("--verify", replay)
        self.assertEqual(status, 0, out)
        frames = int(re.search(r": (\d+) frames, score (-?\d+)", out).group(1))
        with open(replay, "rb") as f:
            recorded = f.read()
        changed = os.path.join(self.home, "changed.zkr")
        write(changed, with_score(recorded, recorded_score(recorded) + 1))
        self.assertEqual(self.headless("--verify", changed)[0], 3)

        # The screenshot is one of the game's frames as the playback shows it.
        played = os.path.join(self.home, "played")
        os.makedirs(played)
        status, out = self.headless("--verify", replay, ZENTROK_REPLAY_SHOT_DIR=played,
                                    ZENTROK_REPLAY_SHOTS=",".join(map(str, range(frames))))
        self.assertEqual(status, 0, out)
        small, large = sorted(self.shots(), key=len)
        scale = int(re.search(r"-(\d+)x\.png$", large).group(1))
        with open(small, "rb") as f:
            w, h, _, rows = png_indexes(f.read())
        self.assertEqual((w, h), (320, 200))
        matching = []
        for n in range(frames):
            with open(os.path.join(played, "frame-%d.bmp" % n), "rb") as f:
                if bmp_indexes(f.read()) == rows:
                    matching.append(n)
        self.assertTrue(matching, "the 320x200 screenshot is no frame of the game")
        with open(large, "rb") as f:
            lw, lh, _, large_rows = png_indexes(f.read())
        self.assertEqual((lw, lh), (320 * scale, 200 * scale))
        self.assertTrue(all(large_rows[y] == bytes(b for b in rows[y // scale] for _ in range(scale))
                            for y in range(lh)), "the large screenshot is the small one scaled")

        # The GIF: every frame, at the game's pace, played once.
        gif = os.path.join(self.home, "game.gif")
        status, out = self.headless("--export", replay, gif)
        self.assertEqual(status, 0, out)
        with open(gif, "rb") as f:
            version, gw, gh, gif_delays, loops = gif_frames(f.read())
        self.assertEqual((version, gw, gh, loops), ("GIF89a", 320, 200, False))
        self.assertEqual(len(gif_delays), frames)
        total = sum(d for d, *_ in gif_delays)
        self.assertAlmostEqual(total / frames, FRAME_CS, delta=0.005)

        # The video: one picture and one sound, as long as the game.
        webm = os.path.join(self.home, "game.webm")
        status, out = self.headless("--export", replay, webm, "--export-scale", "2")
        self.assertEqual(status, 0, out)
        with open(webm, "rb") as f:
            seconds, tracks = webm_tracks(f.read())
        self.assertEqual(sorted(tracks), [(1, "V_VP9"), (2, "A_OPUS")])
        # The file's length is its longer track's: the picture's, to within
        # its last frame, or the sound's, which Opus ends on a whole packet
        # of 20 ms.
        self.assertAlmostEqual(seconds, frames * FRAME_CS / 100, delta=FRAME_CS / 100 + OPUS_PACKET)
