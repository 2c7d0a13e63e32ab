"""Recording and watching with the real program: a game played with keys is
recorded into the replays folder; --playback last shows the same pictures
at the same frames and ends on the same score; an F1 game is marked; a
damaged file is named with exit status 2; a recording that cannot be
written is told over the title menu that follows the game. A game recorded
with FluidSynth's music (gm, fm) plays back frame for frame, watched with the
same music or with the library's synthesiser: FluidSynth draws from the C
library's random state, the game from a state of its own."""

import filecmp
import glob
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from game_run import Game, GameTest
from player import Player, notice_shown, on
from scores import file_bytes, score_path, table_of, write
from test_failed_startup import CLOSING
from xsession import GameFolder, XSession, allegro_config
import replay_games as rg

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "replays")
SHOT_FRAMES = [0, 20, 40, 60, 80, 100]
SHOTS = ",".join(str(f) for f in SHOT_FRAMES)


def rule(name):
    """A constant of the game's timing rules, read from their header."""
    with open(os.path.join(os.environ["ZENTROK_SOURCE_DIR"], "src", "rules", "timing.h")) as f:
        return int(re.search(r"\b%s = ([0-9']+);" % name, f.read()).group(1).replace("'", ""))


PIT_HZ, TICK_PERIODS, FRAME_TICKS = (rule("kPitHz"), rule("kTickPitTicks"),
                                     rule("kGameFrameTicks"))
# Frames kept from the fast playback, to time them.
FAST_FRAMES = range(0, 2000, 20)
# Short enough that the bombs cannot take all four lives first.
SHORT_GAME = [(("Right", "space"), 2.0), (("space",), 1.5), (("Left", "space"), 2.5)]


class Replay(GameTest):
    def setUp(self):
        super().setUp()
        self.home = tempfile.mkdtemp(prefix="zentrok-replay-")
        self.addCleanup(shutil.rmtree, self.home, True)
        allegro_config(self.home, capture=os.path.join(self.home, "capture.raw"))

    def record(self, xs, folder, rec, **env):
        """The short game played and recorded, each frame's hash in the
        recording and its pictures at SHOT_FRAMES kept in rec: the replay's
        path and its score."""
        os.makedirs(rec)
        write(score_path(folder), file_bytes(table_of(-1)))
        status = rg.play(self, xs, folder, self.home, SHORT_GAME, ZENTROK_REPLAY_FRAME_HASHES="1",
                         ZENTROK_REPLAY_SHOTS=SHOTS, ZENTROK_REPLAY_SHOT_DIR=rec, **env)
        self.assertEqual(status, 0)
        (path,) = rg.replays(self.home)
        return path, int(re.search(r"_score-(\d+)_", os.path.basename(path)).group(1))

    def watched_as_played(self, status, err, recorded_score, rec, play):
        """The playback showed the recorded game: every frame's picture as
        recorded (the frames' hashes), the same score, the kept pictures
        the same bytes. Returns its frame count."""
        self.assertEqual(status, 0, err)
        self.assertNotIn("differs", err)
        self.assertNotIn("past the recording", err)
        m = re.search(r"watched .*: (\d+) frames, score (-?\d+)", err)
        self.assertIsNotNone(m, err)
        self.assertEqual(int(m.group(2)), recorded_score)
        for f in SHOT_FRAMES:
            a, b = os.path.join(rec, "frame-%d.bmp" % f), os.path.join(play, "frame-%d.bmp" % f)
            self.assertTrue(os.path.exists(a) and os.path.exists(b), f)
            self.assertTrue(filecmp.cmp(a, b, shallow=False), "frame %d differs" % f)
        return int(m.group(1))

    def test_a_played_game_watched_again(self):
        rec = os.path.join(self.home, "rec")
        play = os.path.join(self.home, "play")
        os.makedirs(play)
        with XSession() as xs, GameFolder() as folder:
            path, recorded_score = self.record(xs, folder, rec)
            name = os.path.basename(path)
            self.assertRegex(name, r"^\d{8}-\d{6}_score-\d+_.*TESTER\.zkr$")

            listed = Game(self, xs, ["--list-replays"], env=rg.run_env(xs, self.home))
            self.assertEqual(listed.wait(), 0)
            self.assertIn(name, listed.out())
            self.assertIn("TESTER", listed.out())

            score_dat = os.path.join(self.home, "data", "zentrok", "SCORE.DAT")
            with open(score_dat, "rb") as f:
                table_before = f.read()
            status, out, err = rg.watch(self, xs, folder, self.home, "last",
                                        ZENTROK_REPLAY_SHOTS=SHOTS, ZENTROK_REPLAY_SHOT_DIR=play)

            # Space once the game shows: 4x speed, the same frames in less
            # time than any frames at the normal speed can take.
            fast_shots = os.path.join(self.home, "fast")
            os.makedirs(fast_shots)
            pressed = []
            fast = rg.watch(self, xs, folder, self.home, "last", press=["space"], pressed=pressed,
                            ZENTROK_REPLAY_SHOTS=",".join(str(f) for f in FAST_FRAMES),
                            ZENTROK_REPLAY_SHOT_DIR=fast_shots)
            # Esc once the game shows: the playback ends with the closing
            # screen, status 0.
            left = rg.watch(self, xs, folder, self.home, "last", press=["Escape"])
            with open(score_dat, "rb") as f:
                self.assertEqual(f.read(), table_before, "watching leaves the hall of fame as it was")
        frames = self.watched_as_played(status, err, recorded_score, rec, play)
        self.assertEqual(fast[0], 0, fast[2])
        self.assertIn(" frames, score %d" % recorded_score, fast[2])
        self.played_faster_than_normal(fast_shots, pressed[0])
        self.assertEqual(left[0], 0, left[2])
        self.assertTrue(left[1].endswith("".join(CLOSING[1:])))
        left_frames = int(re.search(r"(\d+) frames", left[2]).group(1))
        self.assertTrue(out.endswith("".join(CLOSING[1:])), out[-300:])
        self.assertGreater(frames, 100)  # fewer on a loaded machine, whose frames take longer
        self.assertLess(left_frames, frames)
        keep = os.environ.get("ZENTROK_SCREENSHOTS")
        if keep:
            os.makedirs(keep, exist_ok=True)
            for f in SHOT_FRAMES:
                for side, d in (("recorded", rec), ("watched", play)):
                    subprocess.run(["convert", os.path.join(d, "frame-%d.bmp" % f),
                                    os.path.join(keep, "replay-%s-%d.png" % (side, f))])

    def test_a_watched_game_ended_by_a_quit_changes_no_file(self):
        """A game watched again and ended in its middle by the close button,
        a signal or the display lost: the player's table, over scores of -1
        that any game would enter, and the replays' folder are byte for byte
        as before."""
        def files():
            found = {}
            for top, _, names in os.walk(os.path.join(self.home, "data")):
                for name in names:
                    path = os.path.join(top, name)
                    with open(path, "rb") as f:
                        found[os.path.relpath(path, self.home)] = f.read()
            return found

        score_dat = os.path.join(self.home, "data", "zentrok", "SCORE.DAT")
        with XSession(killable=True) as xs, GameFolder() as folder:
            self.assertEqual(rg.play(self, xs, folder, self.home, SHORT_GAME), 0)
            self.assertEqual(len(rg.replays(self.home)), 1)
            write(score_dat, file_bytes(table_of(-1)))
            before = files()
            # how the watching ends, its exit status
            for how, status in (("close", 0), ("SIGTERM", 0), ("SIGINT", 0), ("lost display", 1)):
                with self.subTest(how=how):
                    game = Game(self, xs, ["--playback", "last"], cwd=folder,
                                env=rg.run_env(xs, self.home))
                    watcher = Player(self, game)
                    watcher.wait_for(on("game"), "the watched game")
                    if how == "close":
                        xs.run(["wmctrl", "-i", "-c", str(watcher.window)])
                    elif how == "lost display":
                        xs.kill_server()
                    else:
                        game.proc.send_signal(getattr(signal, how))
                    self.assertEqual(game.wait(), status, game.err())
                    self.assertEqual(files(), before)

    def played_faster_than_normal(self, shots, pressed_at):
        """The frames kept after the press (each file written as its frame
        was played) came faster than the normal speed allows: a frame at
        that speed lasts FRAME_TICKS periods of the frame timer at least,
        since a wait never ends before its deadline; at 4x a quarter of it.
        A loaded machine makes frames longer, so the bound holds only one
        way, and the first frame after the press may still be a normal one."""
        stamps = sorted((os.stat(os.path.join(shots, name)).st_mtime, int(m.group(1)))
                        for name in os.listdir(shots)
                        for m in [re.match(r"frame-(\d+)\.bmp$", name)] if m)
        after = [(t, f) for t, f in stamps if t > pressed_at]
        self.assertGreaterEqual(len(after), 3, "frames kept after the press: %s" % stamps)
        (t0, f0), (t1, f1) = after[1], after[-1]
        normal_seconds = (f1 - f0) * FRAME_TICKS * TICK_PERIODS / PIT_HZ
        self.assertLess(t1 - t0, normal_seconds,
                        "frames %d to %d took %.2f s, no faster than the normal speed's %.2f s"
                        % (f0, f1, t1 - t0, normal_seconds))

    def recorded_and_watched_with(self, synth):
        """A game recorded with the music through synth, watched with the
        same music and with the library's synthesiser (digmid)."""
        config = os.path.join(self.home, "config")
        os.makedirs(os.path.join(config, "zentrok"), exist_ok=True)

        def music(choice):
            with open(os.path.join(config, "zentrok", "zentrok.cfg"), "w") as f:
                f.write("music_synth = %s\n" % choice)

        with XSession() as xs, GameFolder() as folder:
            music(synth)
            rec = os.path.join(self.home, "rec")
            _, recorded_score = self.record(xs, folder, rec, XDG_CONFIG_HOME=config)
            for watched_with in (synth, "digmid"):
                with self.subTest(watched_with=watched_with):
                    music(watched_with)
                    play = os.path.join(self.home, "watched-" + watched_with)
                    os.makedirs(play)
                    status, _, err = rg.watch(self, xs, folder, self.home, "last",
                                              ZENTROK_REPLAY_SHOTS=SHOTS,
                                              ZENTROK_REPLAY_SHOT_DIR=play,
                                              XDG_CONFIG_HOME=config)
                    # The synthesiser asked for played: no fallback, no preset missing.
                    self.assertNotIn("music_synth", err)
                    self.assertNotIn("FluidSynth", err)
                    self.watched_as_played(status, err, recorded_score, rec, play)

    def test_a_game_with_general_midi_music_watched_again(self):
        self.recorded_and_watched_with("gm")

    def test_a_game_with_fm_music_watched_again(self):
        self.recorded_and_watched_with("fm")

    def test_the_fixtures_play_back_through_each_synthesiser(self):
        """The replay fixtures (recorded with a picture hash per frame) play
        back frame for frame through the real program whichever synthesiser
        plays the music: the song steps, which follow midi_pos, come at the
        recorded frames."""
        fixtures = sorted(glob.glob(os.path.join(FIXTURES, "*.zkr")))
        self.assertEqual(len(fixtures), len(rg.GAMES))
        with XSession() as xs, GameFolder() as folder:
            for synth in ("gm", "fm", "digmid"):
                for fixture in fixtures:
                    with self.subTest(synth=synth, fixture=os.path.basename(fixture)):
                        game = Game(self, xs, ["--playback", fixture, "--music-synth", synth],
                                    cwd=folder, env=rg.run_env(xs, self.home))
                        game.wait_for_window()
                        xs.key("space")  # four times the speed: the same frames, sooner
                        status = game.wait(180)
                        err = game.err()
                        self.assertEqual(status, 0, err)
                        self.assertNotIn("music_synth", err)
                        self.assertNotIn("differs", err)
                        self.assertNotIn("past the recording", err)
                        self.assertRegex(err, r"watched .*: \d+ frames, score -?\d+")

    def test_an_f1_game_is_marked(self):
        with XSession() as xs, GameFolder() as folder:
            write(score_path(folder), file_bytes(table_of(-1)))
            self.assertEqual(rg.play(self, xs, folder, self.home, rg.GAMES["immortal"]), 0)
            (path,) = rg.replays(self.home)
            self.assertTrue(path.endswith("_F1.zkr"), path)
            listed = Game(self, xs, ["--list-replays"], env=rg.run_env(xs, self.home))
            self.assertEqual(listed.wait(), 0)
            self.assertIn("[F1]", listed.out())

    def test_a_recording_that_cannot_be_written_is_told_over_the_menu(self):
        with XSession() as xs, GameFolder() as folder:
            write(score_path(folder), file_bytes(table_of(0)))  # a score of 0 enters no place
            with open(os.path.join(folder, "replays"), "w") as f:
                f.write("a file where the replays' folder should be")
            # With a sound card (captured): no notice says there is none.
            player = Player.start(self, xs, folder, sound=True)
            self.assertFalse(notice_shown(player.at_menu()))
            player.to_game_over()
            player.inputs.tap(player.inputs.any)
            player.wait_for(on("menu"), "the menu after the game")
            player.wait_for(notice_shown, "the notice over the menu")
            self.assertIn("could not write the replay", player.game.err())
            self.assertEqual(player.quit_from_menu(), 0)

    def test_a_damaged_file_is_named(self):
        bad = os.path.join(self.home, "bad.zkr")
        with open(bad, "wb") as f:
            f.write(b"GIF89a not a replay")
        game = Game(self, None, ["--playback", bad], env=dict(os.environ, HOME=self.home))
        self.assertEqual(game.wait(), 2)
        self.assertIn("bad.zkr: not a Zentrok replay", game.err())
        self.assertEqual(game.out(), "")


if __name__ == "__main__":
    unittest.main()
