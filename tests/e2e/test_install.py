"""The game as a player gets it: started from any folder it finds its data;
installed (make install with DESTDIR, or the Debian package unpacked) and
started from an unrelated folder with a new HOME, it finds its data, keeps
SCORE.DAT in the player's XDG data folder and reads it back, takes in an
earlier installation's SCORE.DAT once; the desktop file, the metadata and
the manual page pass their validators."""

import os
import struct
import subprocess
import unittest

from installed import (TempDir, build_deb, destdir_install, player_env, run_once, scores)
from xsession import BINARY, XSession

DEFAULTS = scores([("Anonymous", 0)] * 10)
MINE = scores([("Ada", 50), ("Bob", 40)] + [("Anonymous", 0)] * 8)
EARLIER = scores([("Earlier", 99)] + [("Anonymous", 0)] * 9)
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


class Installed(unittest.TestCase):
    def check_played(self, result):
        status, out, err, window = result
        self.assertEqual(status, 0, err)
        self.assertTrue(window, "no window:\n" + out[-600:] + err)
        self.assertNotIn("not FOUND", out)

    def check_player_files(self, xs, binary, tmp, share):
        """The run of a new player from an unrelated folder, then a second
        run; then an earlier SCORE.DAT beside the data for another player."""
        home, elsewhere = os.path.join(tmp, "home"), os.path.join(tmp, "elsewhere")
        os.makedirs(home)
        os.makedirs(elsewhere)
        env = player_env(xs.env, home)
        user = os.path.join(home, ".local", "share", "zentrok")
        score = os.path.join(user, "SCORE.DAT")

        self.check_played(run_once(xs, binary, elsewhere, env))
        self.assertEqual(read(score), DEFAULTS, "a fresh hall of fame in the XDG data folder")
        self.assertEqual(os.stat(user).st_mode & 0o777, 0o700)
        self.assertEqual(os.listdir(elsewhere), [], "nothing written where it was started")

        write(score, MINE)
        self.check_played(run_once(xs, binary, elsewhere, env))
        self.assertEqual(read(score), MINE, "the second run read the table back (and saved it)")

        # An earlier installation's file beside the data: copied in once.
        home2 = os.path.join(tmp, "home2")
        os.makedirs(home2)
        env2 = player_env(xs.env, home2)
        score2 = os.path.join(home2, ".local", "share", "zentrok", "SCORE.DAT")
        write(os.path.join(share, "SCORE.DAT"), EARLIER)
        self.check_played(run_once(xs, binary, elsewhere, env2))
        self.assertEqual(read(score2), EARLIER)
        write(os.path.join(share, "SCORE.DAT"), MINE)
        self.check_played(run_once(xs, binary, elsewhere, env2))
        self.assertEqual(read(score2), EARLIER, "copied once only")
        self.assertEqual(read(os.path.join(share, "SCORE.DAT")), MINE, "the earlier file left alone")
        os.remove(os.path.join(share, "SCORE.DAT"))

        # It is the installed data that is read: without one of its files
        # the start-up names it.
        os.rename(os.path.join(share, "ZENTROK2.DAT"), os.path.join(tmp, "ZENTROK2.DAT"))
        status, out, err, window = run_once(xs, binary, elsewhere, env)
        os.rename(os.path.join(tmp, "ZENTROK2.DAT"), os.path.join(share, "ZENTROK2.DAT"))
        self.assertEqual(status, 0)
        self.assertFalse(window)
        self.assertIn("ZENTROK2.DAT not FOUND !", out)

    def test_the_build_tree_binary_finds_its_data_from_another_folder(self):
        with XSession() as xs, TempDir() as tmp:
            home = os.path.join(tmp, "home")
            os.makedirs(home)
            self.check_played(run_once(xs, BINARY, tmp, player_env(xs.env, home)))
            self.assertTrue(os.path.exists(os.path.join(home, ".local/share/zentrok/SCORE.DAT")))

    def test_a_destdir_install_run_from_an_unrelated_folder(self):
        with XSession() as xs, TempDir() as tmp:
            root = destdir_install(os.path.join(tmp, "stage"))
            self.check_player_files(xs, os.path.join(root, "bin", "zentrok"), tmp,
                                    os.path.join(root, "share", "zentrok"))
            # Moved elsewhere, it still finds its data beside it.
            moved = os.path.join(tmp, "moved")
            os.rename(root, moved)
            home = os.path.join(tmp, "home3")
            os.makedirs(home)
            self.check_played(run_once(xs, os.path.join(moved, "bin", "zentrok"), tmp,
                                       player_env(xs.env, home)))

    def test_what_is_installed_passes_its_validators(self):
        with TempDir() as tmp:
            root = destdir_install(os.path.join(tmp, "stage"), "/usr")
            self.assertEqual(sorted(os.listdir(os.path.join(root, "share", "zentrok"))),
                             ["ZENTROK.DAT", "ZENTROK1.DAT", "ZENTROK2.DAT", "default.cfg"])
            desktop = os.path.join(root, "share", "applications", "zentrok.desktop")
            proc = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
            self.assertEqual((proc.returncode, proc.stdout + proc.stderr), (0, ""))

            metainfo = os.path.join(root, "share", "metainfo", "zentrok.metainfo.xml")
            proc = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo],
                                  capture_output=True, text=True)
            self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
            self.assertIn("<screenshot", read(metainfo).decode())

            man = os.path.join(root, "share", "man", "man6", "zentrok.6")
            proc = subprocess.run(["man", "--warnings", "-l", man], capture_output=True, text=True,
                                  env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING=""))
            self.assertEqual((proc.returncode, proc.stderr), (0, ""))
            for section in ("OPTIONS", "KEYS", "FILES", "ENVIRONMENT", "--scale", "SCORE.DAT"):
                self.assertIn(section, proc.stdout)

            for size in ICON_SIZES:
                png = read(os.path.join(root, "share", "icons", "hicolor", "%dx%d" % (size, size),
                                        "apps", "zentrok.png"))
                self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", png[16:24]), (size, size))
                self.assertEqual(png[25], 6, "RGBA")

    def test_the_debian_package(self):
        with XSession() as xs, TempDir() as tmp:
            deb = build_deb(os.path.join(tmp, "out"), os.path.join(tmp, "build"))
            self.assertEqual(os.path.basename(deb), "zentrok_1.5-1_amd64.deb")
            fields = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True,
                                    text=True, check=True).stdout
            for dep in ("liballegro4.4", "libfreetype6", "libfluidsynth3", "freepats"):
                self.assertIn(dep, fields)
            # The soundfonts: the game plays without them, through its fallback.
            for field, wanted in (("Recommends", "fluid-soundfont-gm | timgm6mb-soundfont"),
                                  ("Suggests", "opl3-soundfont")):
                value = subprocess.run(["dpkg-deb", "-f", deb, field], capture_output=True,
                                       text=True, check=True).stdout
                self.assertEqual(value.strip(), wanted, field)
            proc = subprocess.run(["lintian", "--fail-on", "error", deb], capture_output=True,
                                  text=True)
            self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
            self.assertNotIn("E: ", proc.stdout)

            root = os.path.join(tmp, "root")
            subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
            copyright_text = read(os.path.join(root, "usr/share/doc/zentrok/copyright")).decode()
            self.assertIn("License: CC-BY-SA-4.0", copyright_text)
            self.assertIn("Attribution-ShareAlike 4.0 International", copyright_text)
            self.check_player_files(xs, os.path.join(root, "usr", "games", "zentrok"), tmp,
                                    os.path.join(root, "usr", "share", "zentrok"))


if __name__ == "__main__":
    unittest.main()
