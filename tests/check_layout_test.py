#!/usr/bin/env python3
"""The layout check on small trees of its own: each disorder it is there for
is a breach, and what is no disorder (an untracked note, a module that
includes only what is below it) is none."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layout.py")


def tree(files, untracked=()):
    """A git checkout whose src/ holds files (name: text), the untracked ones
    beside them; its src folder."""
    top = tempfile.mkdtemp(prefix="zentrok-layout-")
    for name, text in list(files.items()) + [(u, "a note\n") for u in untracked]:
        path = os.path.join(top, "src", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    subprocess.run(["git", "init", "-q", top], check=True)
    subprocess.run(["git", "-C", top, "add", "--"] + ["src/" + n for n in files], check=True)
    return top


def inc(*names):
    return "".join('#include "%s"\n' % n for n in names)


class CheckLayout(unittest.TestCase):
    def check(self, files, untracked=()):
        top = tree(files, untracked)
        self.addCleanup(shutil.rmtree, top, True)
        # A second backend beside the real one, for the rules between them.
        out = subprocess.run([sys.executable, CHECK, os.path.join(top, "src"),
                              "--backend", "platform/other"],
                             capture_output=True, text=True)
        return out.returncode, out.stdout

    def test_each_disorder_is_a_breach_and_order_is_none(self):
        lower = {"platform/time/tick.h": "", "platform/time/tick.cpp": inc("platform/time/tick.h")}
        cases = [
            ("a module over what is below it", dict(lower, **{
                "platform/files/f.h": inc("platform/time/tick.h"),
                "platform/files/f.cpp": inc("platform/files/f.h", "platform/time/tick.h")}), None),
            ("a long file", dict(lower, **{"game/long.cpp": "int x;\n" * 2000}), None),
            ("a file in the platform root", {"platform/stray.cpp": ""}, "platform root"),
            ("two modules that include each other", {
                "platform/time/a.h": "", "platform/time/b.h": "",
                "platform/time/a.cpp": inc("platform/time/b.h"),
                "platform/time/b.cpp": inc("platform/time/a.h")}, "modules that include each other"),
            ("headers in a cycle", {
                "platform/time/a.h": inc("platform/time/b.h"),
                "platform/time/b.h": inc("platform/time/c.h"),
                "platform/time/c.h": inc("platform/time/a.h")}, "headers that include each other"),
            ("three folders in a cycle", {
                "platform/files/a.h": "", "platform/time/b.h": "", "platform/settings/c.h": "",
                "platform/files/a.cpp": inc("platform/time/b.h"),
                "platform/time/b.cpp": inc("platform/settings/c.h"),
                "platform/settings/c.cpp": inc("platform/files/a.h")},
             "folders that include each other"),
            ("platform code over game code", {"game/g.h": "", "platform/time/t.cpp": inc("game/g.h")},
             "platform code includes game code"),
            ("the rules over anything", {"rules/r.h": inc("platform/time/tick.h"),
                                         "platform/time/tick.h": ""}, "the rules include nothing"),
            ("game code over the backend interface", {"platform/backend.h": "",
                                                      "game/g.cpp": inc("platform/backend.h")},
             "game code includes a backend's header"),
            ("game code over a second backend", {"platform/sdl/w.h": "",
                                                 "shell/s.cpp": inc("platform/sdl/w.h")},
             "game code includes a backend's header"),
            ("one backend over another", {"platform/other/x.h": "",
                                          "platform/sdl/w.cpp": inc("platform/other/x.h")},
             "the backend platform/sdl includes the backend platform/other"),
            ("the platform layer over a backend", {"platform/sdl/w.h": "",
                                                   "platform/settings/s.cpp": inc("platform/sdl/w.h")},
             "the platform layer includes the backend platform/sdl"),
        ]
        for what, files, breach in cases:
            with self.subTest(what):
                status, out = self.check(files)
                if breach is None:
                    self.assertEqual(status, 0, out)
                else:
                    self.assertEqual(status, 1, out)
                    self.assertIn(breach, out)

    def test_an_untracked_file_is_no_breach(self):
        status, out = self.check({"platform/time/tick.h": ""},
                                 untracked=("platform/notes.txt", "platform/scratch.cpp"))
        self.assertEqual(status, 0, out)


if __name__ == "__main__":
    unittest.main()
