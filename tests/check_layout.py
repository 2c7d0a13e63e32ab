#!/usr/bin/env python3
"""The layout of src/ as src/platform/README.md draws it, checked:

  - no file of src/ is over 300 lines;
  - every file of src/platform/ is in a sub-folder, but for the platform
    root's own (the 3.12 interface, the machine calls, the backend
    interface, the console, the screen tags, the build file, the map);
  - no file of src/platform/ includes a game folder's header;
  - no file of src/rules/ includes anything of ours;
  - no game file (src/shell, src/game, src/hiscore, src/loaders, and the
    screens above them in src/options) includes the
    backend interface, the machine calls, or anything of platform/internal/
    or of a backend's folder.

  check_layout.py SRC_FOLDER
Prints each breach with its file and line, and exits 1 when there is one."""

import os
import re
import sys

MAX_LINES = 300
PLATFORM_ROOT = {"CMakeLists.txt", "README.md", "allegro312.h", "allegro312.cpp", "machine.h",
                 "backend.h", "console.h", "console.cpp", "screen_tag.h", "screen_tag.cpp"}
GAME = ("shell", "game", "hiscore", "loaders", "options")
NOT_FOR_GAME = re.compile(r'"platform/(internal/|allegro_x11/|sdl/|backend\.h|machine\.h)')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def files(top):
    for folder, _, names in os.walk(top):
        for name in sorted(names):
            yield os.path.join(folder, name)


def main(src):
    breaches = []
    for path in files(src):
        rel = os.path.relpath(path, src)
        parts = rel.split(os.sep)
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        if len(lines) > MAX_LINES:
            breaches.append(f"{rel}: {len(lines)} lines, over {MAX_LINES}")
        if parts[0] == "platform" and len(parts) == 2 and parts[1] not in PLATFORM_ROOT:
            breaches.append(f"{rel}: in the platform root; it belongs in a folder of its concern")
        for n, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if parts[0] == "platform" and target.split("/")[0] in GAME:
                breaches.append(f"{rel}:{n}: platform code includes game code: {target}")
            if parts[0] == "rules":
                breaches.append(f"{rel}:{n}: the rules include nothing of ours: {target}")
            if parts[0] in GAME and NOT_FOR_GAME.match('"' + target):
                breaches.append(f"{rel}:{n}: game code includes a backend's header: {target}")
    for b in breaches:
        print(b)
    print(f"layout: {len(breaches)} breaches")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
