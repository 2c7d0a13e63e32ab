"""debian/snapshot-changelog, in scratch clones of the source repository:
the version of each commit's package sorts after its parent's, a release
tag gives debian/changelog's own version and counts start again after it,
the date is the commit's whatever the time zone, and the maintainer is
DEBFULLNAME/DEBEMAIL where set, as dch takes them, else debian/control's.
Also: debian/control's Build-Depends are what scripts/install-deps.sh
installs for a build."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

SOURCE_DIR = os.environ.get("ZENTROK_SOURCE_DIR",
                            os.path.dirname(os.path.dirname(os.path.dirname(
                                os.path.abspath(__file__)))))
IDENTITY = ["-c", "user.name=Tester", "-c", "user.email=tester@example.invalid"]
NO_MAINTAINER = {k: v for k, v in os.environ.items() if k not in ("DEBFULLNAME", "DEBEMAIL")}


def read(path):
    with open(path) as f:
        return f.read()


def run(cmd, cwd, env=None):
    return subprocess.run(cmd, cwd=cwd, env=env or NO_MAINTAINER, capture_output=True, text=True,
                          check=True).stdout


def field(changelog, name):
    return subprocess.run(["dpkg-parsechangelog", "-l-", "-S" + name], input=changelog,
                          capture_output=True, text=True, check=True).stdout.strip()


def later(a, b):
    return subprocess.run(["dpkg", "--compare-versions", a, "gt", b]).returncode == 0


@unittest.skipUnless(os.path.isdir(os.path.join(SOURCE_DIR, ".git")) or
                     os.path.isfile(os.path.join(SOURCE_DIR, ".git")), "not a git checkout")
class SnapshotChangelog(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="zentrok-changelog-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.src = os.path.join(self.tmp, "src")
        run(["git", "clone", "-q", "--shared", "--no-checkout", SOURCE_DIR, self.src], self.tmp)
        head = run(["git", "rev-parse", "HEAD"], SOURCE_DIR).strip()
        run(["git", "checkout", "-q", "--detach", head], self.src)
        # The tree as it is now, whatever is not committed yet.
        shutil.copy(os.path.join(SOURCE_DIR, "debian", "snapshot-changelog"),
                    os.path.join(self.src, "debian", "snapshot-changelog"))
        self.released = read(os.path.join(SOURCE_DIR, "debian", "changelog"))
        with open(os.path.join(self.src, "debian", "changelog"), "w") as f:
            f.write(self.released)

    def changelog(self, env=None):
        return run([os.path.join(self.src, "debian", "snapshot-changelog")], self.tmp, env)

    def commit(self, when="2027-01-02T03:04:05+00:00"):
        env = dict(NO_MAINTAINER, GIT_COMMITTER_DATE=when, GIT_AUTHOR_DATE=when)
        run(["git"] + IDENTITY + ["commit", "-q", "--allow-empty", "-m", "one more"], self.src, env)

    def test_each_commit_sorts_after_its_parent_and_a_release_tag_restarts_the_count(self):
        upstream = re.search(r"project\(zentrok VERSION ([0-9.]+)",
                             read(os.path.join(SOURCE_DIR, "CMakeLists.txt"))).group(1)
        released = field(self.released, "Version")
        first = field(self.changelog(), "Version")
        count = run(["git", "rev-list", "--count", "HEAD"], self.src).strip()
        commit = run(["git", "rev-parse", "--short=7", "HEAD"], self.src).strip()
        self.assertEqual(first, "%s+git%s.%s-1" % (upstream, count, commit))
        self.assertTrue(later(first, released), (first, released))
        self.commit()
        second = field(self.changelog(), "Version")
        self.assertTrue(later(second, first), (second, first))

        # The release: the tag on HEAD gives debian/changelog as it is.
        run(["git", "tag", "v" + upstream], self.src)
        self.assertEqual(self.changelog(), self.released)
        self.commit()
        after = field(self.changelog(), "Version")
        self.assertRegex(after, r"^%s\+git1\.[0-9a-f]{7}-1$" % re.escape(upstream))
        self.assertTrue(later(after, released), (after, released))

    def test_the_date_is_the_commits_in_any_time_zone(self):
        self.commit("2027-01-02T23:30:00-05:00")
        for zone in ("UTC", "Pacific/Kiritimati", "America/St_Johns"):
            entry = self.changelog(dict(NO_MAINTAINER, TZ=zone))
            self.assertEqual(field(entry, "Date"), "Sun, 03 Jan 2027 04:30:00 +0000", zone)
            self.assertEqual(field(entry, "Timestamp"), "1798950600", zone)

    def test_the_maintainer_is_debfullname_and_debemail_where_set(self):
        control = read(os.path.join(SOURCE_DIR, "debian", "control"))
        default = re.search(r"^Maintainer: (.*) <(.*)>$", control, re.M).groups()
        cases = [
            ({}, "%s <%s>" % default),
            ({"DEBFULLNAME": "Ada", "DEBEMAIL": "ada@example.invalid"}, "Ada <ada@example.invalid>"),
            ({"DEBEMAIL": "Bob Smith <bob@example.invalid>"}, "Bob Smith <bob@example.invalid>"),
            ({"DEBFULLNAME": "Ada", "DEBEMAIL": "Bob <bob@example.invalid>"},
             "Ada <bob@example.invalid>"),
            ({"DEBEMAIL": "carol@example.invalid"}, "%s <carol@example.invalid>" % default[0]),
            ({"DEBFULLNAME": "Dan"}, "Dan <%s>" % default[1]),
        ]
        for env, wanted in cases:
            with self.subTest(env=env):
                entry = self.changelog(dict(NO_MAINTAINER, **env))
                self.assertEqual(field(entry, "Maintainer"), wanted)


class BuildDepends(unittest.TestCase):
    def test_build_depends_are_the_build_list_of_install_deps(self):
        control = read(os.path.join(SOURCE_DIR, "debian", "control"))
        block = re.search(r"^Build-Depends:(.*?)^\S", control, re.M | re.S).group(1)
        names = {d.strip().split()[0] for d in block.split(",") if d.strip()}
        names.discard("debhelper-compat")
        listed = run([os.path.join(SOURCE_DIR, "scripts", "install-deps.sh"), "list", "build"],
                     SOURCE_DIR).split()
        self.assertEqual(sorted(names), sorted(listed))


if __name__ == "__main__":
    unittest.main()
