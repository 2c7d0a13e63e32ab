"""Two clean clones of one commit (of the tracked files as they are: git
stash create's commit when they differ from HEAD), built by dpkg-buildpackage in folders of
different paths and depths, one after the other, in different time zones,
locales, umasks and numbers of jobs, give bit-identical packages. A
difference leaves both builds' packages and their listings in
BUILD_DIR/dist-failures/reproducible/, named in the failure."""

import glob
import hashlib
import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE_DIR = os.environ.get("ZENTROK_SOURCE_DIR", "")
BUILD_DIR = os.environ.get("ZENTROK_BUILD_DIR", tempfile.gettempdir())
BUILDS = (
    # folder under the scratch folder, environment, umask, jobs
    ("a", {"TZ": "UTC", "LC_ALL": "C.UTF-8"}, 0o022, 4),
    ("some/deeper/other place", {"TZ": "Pacific/Kiritimati", "LC_ALL": "C"}, 0o077, 2),
)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class Reproducible(unittest.TestCase):
    def test_two_clean_clones_give_the_same_packages(self):
        tmp = tempfile.mkdtemp(prefix="zentrok-reproducible-")
        self.addCleanup(shutil.rmtree, tmp, ignore_errors=True)
        git = lambda *args: subprocess.run(["git", "-C", SOURCE_DIR] + list(args), check=True,
                                           capture_output=True, text=True).stdout.strip()
        commit = git("stash", "create") or git("rev-parse", "HEAD")
        found = []
        for folder, env, umask, jobs in BUILDS:
            out = os.path.join(tmp, folder)
            src = os.path.join(out, "src")
            os.makedirs(out)
            env = dict({k: v for k, v in os.environ.items()
                        if k not in ("DEBFULLNAME", "DEBEMAIL", "SOURCE_DATE_EPOCH")},
                       DEB_BUILD_OPTIONS="parallel=%d" % jobs, **env)
            script = ("umask %o && git clone -q --shared --no-checkout \"$1\" src && "
                      "git -C src checkout -q --detach \"$2\" && cd src && "
                      "dpkg-buildpackage -us -uc -b" % umask)
            proc = subprocess.run(["sh", "-c", script, "sh", SOURCE_DIR, commit], cwd=out,
                                  env=env, capture_output=True, text=True)
            self.assertEqual(proc.returncode, 0, proc.stderr[-3000:])
            found.append({os.path.basename(p): p for p in glob.glob(os.path.join(out, "*.deb"))})
        first, second = found
        self.assertEqual(sorted(first), sorted(second))
        self.assertEqual(len(first), 2, "zentrok and zentrok-dbgsym")
        differing = [name for name in first if sha256(first[name]) != sha256(second[name])]
        if differing:
            keep = os.path.join(BUILD_DIR, "dist-failures", "reproducible")
            shutil.rmtree(keep, ignore_errors=True)
            for n, debs in enumerate(found):
                os.makedirs(os.path.join(keep, str(n)))
                for name in differing:
                    shutil.copy(debs[name], os.path.join(keep, str(n)))
                    listing = subprocess.run(["dpkg-deb", "-c", debs[name]], capture_output=True,
                                             text=True).stdout
                    with open(os.path.join(keep, str(n), name + ".txt"), "w") as f:
                        f.write(listing)
            self.fail("%s differ between the builds; both are in %s" % (differing, keep))


if __name__ == "__main__":
    unittest.main()
