"""The game as a player gets it: started from any folder it finds its data;
installed (make install with DESTDIR, or the Debian package that
dpkg-buildpackage builds from a clean clone, unpacked) and started from an
unrelated folder with a new HOME, it finds its data, keeps SCORE.DAT in the
player's XDG data folder and reads it back, takes in an earlier
installation's SCORE.DAT once; the desktop file, the metadata (with its
network checks, and the whole tree's) and the manual page pass their
validators, and name no placeholder address; the package is built with the
distribution's hardening, its fonts are fonts-pc's, its version is the
commit's; make install refreshes an icon cache that is there, and make
uninstall takes away what make install put in place."""

import glob
import os
import re
import struct
import subprocess
import unittest
import zlib

from game_run import GameTest
from installed import (SOURCE_DIR, TempDir, build_package, destdir_install, git, player_env,
                       run_once, scores)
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


def placeholders(text):
    """The web addresses of text in a domain kept for examples (RFC 2606)."""
    return [url for url in re.findall(r"https?://[^\s<>\"]+", text)
            if re.search(r"(\.|//)example(\.(com|org|net))?(/|:|$)", url)]


def tiny_png():
    """A PNG of one black pixel."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 0, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"\0\0")) + chunk(b"IEND", b""))


def tree(root):
    """Every folder and file under root, as paths relative to it."""
    found = []
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


class Installed(GameTest):
    def check_metainfo(self, root):
        """The software centre's file of the tree under root: named by its
        id, and the tree passes appstreamcli's pedantic checks. Returns its
        path."""
        found = glob.glob(os.path.join(root, "usr/share/metainfo/*"))
        self.assertEqual(len(found), 1, found)
        cid = re.search(r"<id>([^<]+)</id>", read(found[0]).decode()).group(1)
        self.assertEqual(os.path.basename(found[0]), cid + ".metainfo.xml")
        proc = subprocess.run(["appstreamcli", "validate-tree", "--pedantic", "--no-color", root],
                              capture_output=True, text=True)
        self.keep_text("validate-tree.txt", proc.stdout + proc.stderr)
        self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
        return found[0]

    def check_man_page(self, root, readme=True):
        """The manual page under root reads without a warning; the README it
        points to is installed (when it names the folder of root's prefix).
        Returns its text."""
        man = glob.glob(os.path.join(root, "usr/share/man/man6/zentrok.6*"))[0]
        proc = subprocess.run(["man", "--warnings", "-l", man], capture_output=True, text=True,
                              env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING=""))
        self.assertEqual((proc.returncode, proc.stderr), (0, ""))
        for section in ("OPTIONS", "KEYS", "FILES", "ENVIRONMENT", "--scale", "SCORE.DAT"):
            self.assertIn(section, proc.stdout)
        doc = re.search(r"SEE ALSO\s+The README in\s+(\S+)/\.", proc.stdout)
        self.assertIsNotNone(doc, proc.stdout[-400:])
        if readme:
            self.assertTrue(glob.glob(root + doc.group(1) + "/README*"), doc.group(1))
        return proc.stdout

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

        self.check_played(run_once(self, xs, binary, elsewhere, env))
        self.assertEqual(read(score), DEFAULTS, "a fresh hall of fame in the XDG data folder")
        self.assertEqual(os.stat(user).st_mode & 0o777, 0o700)
        self.assertEqual(os.listdir(elsewhere), [], "nothing written where it was started")

        write(score, MINE)
        self.check_played(run_once(self, xs, binary, elsewhere, env))
        self.assertEqual(read(score), MINE, "the second run read the table back (and saved it)")

        # An earlier installation's file beside the data: copied in once.
        home2 = os.path.join(tmp, "home2")
        os.makedirs(home2)
        env2 = player_env(xs.env, home2)
        score2 = os.path.join(home2, ".local", "share", "zentrok", "SCORE.DAT")
        write(os.path.join(share, "SCORE.DAT"), EARLIER)
        self.check_played(run_once(self, xs, binary, elsewhere, env2))
        self.assertEqual(read(score2), EARLIER)
        write(os.path.join(share, "SCORE.DAT"), MINE)
        self.check_played(run_once(self, xs, binary, elsewhere, env2))
        self.assertEqual(read(score2), EARLIER, "copied once only")
        self.assertEqual(read(os.path.join(share, "SCORE.DAT")), MINE, "the earlier file left alone")
        os.remove(os.path.join(share, "SCORE.DAT"))

        # It is the installed data that is read: without one of its files
        # the start-up names it.
        os.rename(os.path.join(share, "ZENTROK2.DAT"), os.path.join(tmp, "ZENTROK2.DAT"))
        status, out, err, window = run_once(self, xs, binary, elsewhere, env)
        os.rename(os.path.join(tmp, "ZENTROK2.DAT"), os.path.join(share, "ZENTROK2.DAT"))
        self.assertEqual(status, 0)
        self.assertIn("ZENTROK2.DAT not FOUND !", out)
        self.assertTrue(window, "with no terminal, the log's window")

    def test_the_build_tree_binary_finds_its_data_from_another_folder(self):
        with XSession() as xs, TempDir() as tmp:
            home = os.path.join(tmp, "home")
            os.makedirs(home)
            self.check_played(run_once(self, xs, BINARY, tmp, player_env(xs.env, home)))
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
            self.check_played(run_once(self, xs, os.path.join(moved, "bin", "zentrok"), tmp,
                                       player_env(xs.env, home)))

    def test_what_is_installed_passes_its_validators(self):
        with TempDir() as tmp:
            root = destdir_install(os.path.join(tmp, "stage"), "/usr")
            self.assertEqual(sorted(os.listdir(os.path.join(root, "share", "zentrok"))),
                             ["ZENTROK.DAT", "ZENTROK1.DAT", "ZENTROK2.DAT", "default.cfg"])
            desktop = os.path.join(root, "share", "applications", "zentrok.desktop")
            proc = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
            self.assertEqual((proc.returncode, proc.stdout + proc.stderr), (0, ""))

            # With the network checks: every address it names must answer.
            metainfo = self.check_metainfo(os.path.join(tmp, "stage"))
            self.assertEqual(placeholders(read(metainfo).decode()), [])
            self.assertIn("<launchable type=\"desktop-id\">zentrok.desktop</launchable>",
                          read(metainfo).decode())
            proc = subprocess.run(["appstreamcli", "validate", metainfo],
                                  capture_output=True, text=True)
            self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)

            # Installed with another prefix than the build's: its README is
            # in this one's share/doc.
            page = self.check_man_page(os.path.join(tmp, "stage"), readme=False)
            self.assertTrue(os.path.exists(os.path.join(root, "share/doc/zentrok/README.md")))
            self.assertIn("the build tree's data/", page, "a build outside a package searches it")

            for size in ICON_SIZES:
                png = read(os.path.join(root, "share", "icons", "hicolor", "%dx%d" % (size, size),
                                        "apps", "zentrok.png"))
                self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", png[16:24]), (size, size))
                self.assertEqual(png[25], 6, "RGBA")

    def test_the_debian_package(self):
        with XSession() as xs, TempDir() as tmp:
            env = dict(os.environ, DEBFULLNAME="Ada Packager", DEBEMAIL="ada@packager.invalid")
            debs = build_package(self, os.path.join(tmp, "out"), env)
            self.assertEqual(sorted(debs), ["zentrok", "zentrok-dbgsym"])
            deb = debs["zentrok"]
            # The commit's version: a count of the history and its hash.
            src = os.path.join(tmp, "out", "src")
            version = "1.5+git%s.%s-1" % (git(src, "rev-list", "--count", "HEAD"),
                                          git(src, "rev-parse", "--short=7", "HEAD"))
            field = lambda name: subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True,
                                                text=True, check=True).stdout.strip()
            self.assertEqual(field("Version"), version)
            self.assertEqual(os.path.basename(deb), "zentrok_%s_amd64.deb" % version)
            self.assertEqual(field("Maintainer"), "Ada Packager <ada@packager.invalid>")
            depends = [d.strip().split()[0] for d in field("Depends").split(",")]
            for dep in ("liballegro4.4", "libfreetype6", "libfluidsynth3", "fonts-pc"):
                self.assertIn(dep, depends)
            self.assertNotIn("freepats", depends, "only the digmid synthesiser uses it")
            # The soundfonts and freepats: the game plays without them.
            for name, wanted in (("Recommends", "fluid-soundfont-gm | timgm6mb-soundfont, freepats"),
                                 ("Suggests", "opl3-soundfont")):
                self.assertEqual(field(name), wanted, name)
            self.assertEqual(placeholders(field("")), [])
            # Nothing but the first upload's tag; the hardening (immediate
            # binding included) is among what it would say.
            proc = subprocess.run(["lintian", "-I", "--no-tag-display-limit", deb],
                                  capture_output=True, text=True)
            self.keep_text("lintian.txt", proc.stdout + proc.stderr)
            tags = sorted(set(re.findall(r"^\w: \S+: (\S+)", proc.stdout, re.M)))
            self.assertEqual(tags, ["initial-upload-closes-no-bugs"], proc.stdout)

            root = os.path.join(tmp, "root")
            subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
            changelog = subprocess.run(["zcat", root + "/usr/share/doc/zentrok/changelog.Debian.gz"],
                                       capture_output=True, text=True, check=True).stdout
            self.assertTrue(changelog.startswith("zentrok (%s) " % version), changelog)
            self.assertIn(" -- Ada Packager <ada@packager.invalid>  ", changelog)
            copyright_text = read(os.path.join(root, "usr/share/doc/zentrok/copyright")).decode()
            self.assertEqual(placeholders(copyright_text), [])
            share = os.path.join(root, "usr", "share", "zentrok")
            for name, font in (("ZENTROK1.DAT", "Px_IBM_CGA-2y.ttf"),
                               ("ZENTROK2.DAT", "Px_IBM_VGA8.ttf")):
                self.assertEqual(os.readlink(os.path.join(share, name)), "../fonts/pc/" + font)
            self.check_metainfo(root)
            page = self.check_man_page(root)
            binary = os.path.join(root, "usr", "games", "zentrok")
            help_text = subprocess.run([binary, "--help"], capture_output=True, text=True,
                                       check=True).stdout
            for text in (page, help_text):
                self.assertIn("/usr/share/zentrok", text)
                self.assertNotIn("build tree", text)
            # fonts-pc, which the package depends on, installed into the root.
            os.makedirs(os.path.join(root, "usr", "share", "fonts"))
            os.symlink("/usr/share/fonts/pc", os.path.join(root, "usr", "share", "fonts", "pc"))
            # The autopkgtest's smoke run, on this display.
            artifacts = os.path.join(tmp, "artifacts")
            os.makedirs(artifacts)
            proc = subprocess.run([os.path.join(src, "debian", "tests", "smoke-session")],
                                  cwd=src, capture_output=True, text=True, timeout=300,
                                  env=dict(xs.env, ZENTROK_PROGRAM=binary,
                                           AUTOPKGTEST_TMP=tmp, AUTOPKGTEST_ARTIFACTS=artifacts))
            self.keep_text("smoke.txt", proc.stdout + proc.stderr)
            self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
            self.check_player_files(xs, binary, tmp, share)

    def test_make_install_refreshes_an_icon_cache_that_is_there(self):
        with TempDir() as tmp:
            prefix, build = os.path.join(tmp, "prefix"), os.path.join(tmp, "build")
            theme = os.path.join(prefix, "share", "icons", "hicolor")
            cache = os.path.join(theme, "icon-theme.cache")
            # Another program's icon, and the cache made for it.
            other = os.path.join(theme, "16x16", "apps", "other.png")
            os.makedirs(os.path.dirname(other))
            write(other, tiny_png())
            subprocess.run(["gtk-update-icon-cache", "--quiet", "--ignore-theme-index", theme],
                           check=True)
            self.assertIn(b"other", read(cache))
            self.assertNotIn(b"zentrok", read(cache))
            make = ["make", "-C", SOURCE_DIR, "INSTALL_BUILD_DIR=" + build, "JOBS=4"]
            proc = subprocess.run(make + ["install", "PREFIX=" + prefix], capture_output=True,
                                  text=True)
            self.keep_text("make-install.txt", proc.stdout + proc.stderr)
            self.assertEqual(proc.returncode, 0, proc.stderr[-2000:])
            self.assertIn(b"zentrok", read(cache), "the new icon is in the cache")
            proc = subprocess.run(make + ["uninstall"], capture_output=True, text=True)
            self.keep_text("make-uninstall.txt", proc.stdout + proc.stderr)
            self.assertEqual(proc.returncode, 0, proc.stderr[-2000:])
            self.assertNotIn(b"zentrok", read(cache), "the icon gone from the cache")

    def test_make_uninstall_takes_away_what_make_install_put_in_place(self):
        with TempDir() as tmp:
            stage, build = os.path.join(tmp, "stage"), os.path.join(tmp, "build")
            # What was there before stays: a folder the install also uses,
            # with another program's file in it.
            other = os.path.join(stage, "usr", "share", "applications", "other.desktop")
            os.makedirs(os.path.dirname(other))
            write(other, b"[Desktop Entry]\n")
            before = tree(stage)
            make = ["make", "-C", SOURCE_DIR, "INSTALL_BUILD_DIR=" + build, "JOBS=4"]
            proc = subprocess.run(make + ["install", "PREFIX=/usr", "DESTDIR=" + stage],
                                  capture_output=True, text=True)
            self.keep_text("make-install.txt", proc.stdout + proc.stderr)
            self.assertEqual(proc.returncode, 0, proc.stderr[-2000:])
            installed = tree(stage)
            for path in ("usr/bin/zentrok", "usr/share/zentrok/ZENTROK.DAT",
                         "usr/share/applications/zentrok.desktop",
                         "usr/share/icons/hicolor/256x256/apps/zentrok.png",
                         "usr/share/metainfo/example.zentrok.zentrok.metainfo.xml",
                         "usr/share/man/man6/zentrok.6", "usr/share/doc/zentrok/README.md"):
                self.assertIn(path, installed)
            # Its own build folder, with its own data: make run's is not touched.
            self.assertTrue(os.path.exists(os.path.join(build, "zentrok")))
            self.assertTrue(os.path.exists(os.path.join(build, "data", "ZENTROK.DAT")))

            proc = subprocess.run(make + ["uninstall"], capture_output=True, text=True)
            self.keep_text("make-uninstall.txt", proc.stdout + proc.stderr)
            self.assertEqual(proc.returncode, 0, proc.stderr[-2000:])
            self.assertEqual(tree(stage), before)
            self.assertEqual(read(other), b"[Desktop Entry]\n")
            # Once more: nothing is left to take away, and it says so.
            proc = subprocess.run(make + ["uninstall"], capture_output=True, text=True)
            self.assertNotEqual(proc.returncode, 0)
            self.assertIn("Nothing to uninstall", proc.stderr)
            self.assertEqual(tree(stage), before)


if __name__ == "__main__":
    unittest.main()
