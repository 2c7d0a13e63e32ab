#!/usr/bin/env python3
"""The layout of src/ as src/platform/README.md draws it, checked on the
files git tracks there (an untracked note or scratch file is no breach):

  - every file of src/platform/ is in a sub-folder, but for the platform
    root's own (the 3.12 interface, the machine calls, the backend
    interface, the console, the screen tags, the build file, the map);
  - the dependencies go one way: no file of src/platform/ includes a game
    folder's header; no file of src/rules/ includes anything of ours; no
    game file (src/shell, src/game, src/hiscore, src/loaders, and the screens
    above them in src/options) includes the backend interface, the machine
    calls, or anything of platform/internal/ or of a backend's folder; the
    platform layer outside the backends includes no backend's header, and
    no backend includes another's;
  - no header includes itself again through a chain of other headers;
  - no two modules (a header and its source) include each other, but for
    the pairs KNOWN_MODULE_PAIRS lists;
  - no folders include each other, through any chain of includes, once the
    upward includes KNOWN_FOLDER_EDGES lists are left out.

The two lists are what the tree held when these checks began, each to be
taken off as its modules are mended: a new pair or a new cycle fails, and
an entry that no longer holds is named so that it can go.

  check_layout.py SRC_FOLDER [--backend FOLDER]...
Prints each breach with its file and line, and exits 1 when there is one."""

import os
import re
import subprocess
import sys

# The real backends' folders, each a program's whole floor: any of them is
# held to the same rules (a second one, while it is brought up, is named
# with --backend).
BACKENDS = ["platform/sdl"]
PLATFORM_ROOT = {"CMakeLists.txt", "README.md", "allegro312.h", "allegro312.cpp", "machine.h",
                 "backend.h", "console.h", "console.cpp", "screen_tag.h", "screen_tag.cpp"}
GAME = ("shell", "game", "hiscore", "loaders", "options")
NOT_FOR_GAME = ("platform/internal/", "platform/backend.h", "platform/machine.h")
# Modules whose sources include each other's header.
KNOWN_MODULE_PAIRS = {
    ("options/options_screen", "shell/startup"),
    ("platform/allegro312", "platform/files/datafile_check"),
    ("platform/allegro312", "platform/internal/input/keyboard_rules"),
    ("platform/internal/input/keyboard_rules", "platform/internal/input/pad_input"),
    ("platform/internal/input/keyboard_rules", "platform/time/game_pause"),
    ("platform/settings/registry", "platform/settings/settings"),
    ("platform/time/game_pause", "platform/time/wait"),
    ("shell/replays", "shell/startup"),
}
# Includes from a folder into one that includes it back: the game's folders
# use the shell's resources, the 3.12 interface's source is built on the
# platform's folders, the keyboard rules read the settings and the pause.
KNOWN_FOLDER_EDGES = {
    ("game", "shell"), ("hiscore", "shell"), ("options", "shell"),
    ("platform", "platform/files"), ("platform", "platform/internal/display"),
    ("platform", "platform/internal/input"), ("platform", "platform/time"),
    ("platform/internal/input", "platform/settings"), ("platform/internal/input", "platform/time"),
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c")


def tracked_files(src):
    """The files git tracks under src, relative to it; every file there when
    src is not in a git checkout (a release tarball)."""
    try:
        out = subprocess.run(["git", "-C", src, "ls-files", "-z", "--", "."], capture_output=True,
                             check=True).stdout.decode()
        return sorted(f for f in out.split("\0") if f)
    except (OSError, subprocess.CalledProcessError):
        print("layout: %s is not in a git checkout; every file there is looked at" % src)
        return sorted(os.path.relpath(os.path.join(d, n), src)
                      for d, _, names in os.walk(src) for n in names)


def backend_of(rel):
    return next((b for b in BACKENDS if rel == b or rel.startswith(b + "/")), None)


def folder_of(rel):
    return os.path.dirname(rel) or "."


def module_of(rel):
    return os.path.splitext(rel)[0]


def cycles(edges):
    """The strongly connected parts of more than one node (Tarjan's)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def includes(src, files):
    """(file, line number, the included file relative to src) for each
    include of ours: the name taken from src, else from the file's folder."""
    known = set(files)
    for rel in files:
        if not rel.endswith(SOURCES):
            continue
        with open(os.path.join(src, rel), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for n, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(1)
            beside = os.path.normpath(os.path.join(os.path.dirname(rel), name))
            target = name if name in known else beside if beside in known else name
            yield rel, n, target


def main(src):
    files = tracked_files(src)
    breaches = []
    module_edges, header_edges, folder_edges = {}, {}, {}
    for rel in files:
        parts = rel.split("/")
        if parts[0] == "platform" and len(parts) == 2 and parts[1] not in PLATFORM_ROOT:
            breaches.append(f"{rel}: in the platform root; it belongs in a folder of its concern")
    for rel, n, target in includes(src, files):
        parts, top = rel.split("/"), target.split("/")[0]
        where = f"{rel}:{n}"
        if parts[0] == "platform" and top in GAME:
            breaches.append(f"{where}: platform code includes game code: {target}")
        if parts[0] == "rules":
            breaches.append(f"{where}: the rules include nothing of ours: {target}")
        if parts[0] in GAME and (target.startswith(NOT_FOR_GAME) or backend_of(target)):
            breaches.append(f"{where}: game code includes a backend's header: {target}")
        mine, theirs = backend_of(rel), backend_of(target)
        if parts[0] == "platform" and theirs and theirs != mine:
            who = f"the backend {mine}" if mine else "the platform layer"
            breaches.append(f"{where}: {who} includes the backend {theirs}'s header: {target}")
        a, b = module_of(rel), module_of(target)
        if a != b:
            module_edges.setdefault(a, {}).setdefault(b, where)
            if rel.endswith(".h"):
                header_edges.setdefault(a, set()).add(b)
        fa, fb = folder_of(rel), folder_of(target)
        if fa != fb:
            folder_edges.setdefault(fa, {}).setdefault(fb, where)
    for part in cycles(header_edges):
        breaches.append("headers that include each other: " + ", ".join(part))
    pairs = {tuple(sorted((a, b))) for a in module_edges for b in module_edges[a]
             if a in module_edges.get(b, {})}
    for a, b in sorted(pairs - KNOWN_MODULE_PAIRS):
        breaches.append(f"modules that include each other: {a} ({module_edges[a][b]}) and "
                        f"{b} ({module_edges[b][a]})")
    kept = {a: {b for b in bs if (a, b) not in KNOWN_FOLDER_EDGES}
            for a, bs in folder_edges.items()}
    for part in cycles(kept):
        shown = ["%s -> %s (%s)" % (a, b, folder_edges[a][b]) for a in part for b in sorted(kept[a])
                 if b in part]
        breaches.append("folders that include each other: " + "; ".join(shown))
    for a, b in sorted(KNOWN_MODULE_PAIRS - pairs):
        print(f"layout: {a} and {b} no longer include each other: take them off the list")
    for a, b in sorted(e for e in KNOWN_FOLDER_EDGES if e[1] not in folder_edges.get(e[0], {})):
        print(f"layout: {a} no longer includes {b}: take it off the list")
    for b in breaches:
        print(b)
    print(f"layout: {len(files)} files, {len(breaches)} breaches")
    return 1 if breaches else 0


if __name__ == "__main__":
    args = sys.argv[1:]
    while "--backend" in args:
        at = args.index("--backend")
        BACKENDS.append(args[at + 1])
        del args[at:at + 2]
    sys.exit(main(args[0]))
