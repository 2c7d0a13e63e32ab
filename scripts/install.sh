#!/usr/bin/env bash
# What `make install` and `make uninstall` do with a configured build folder.
#   scripts/install.sh install BUILD_DIR [DESTDIR]
#   scripts/install.sh uninstall BUILD_DIR
# install: CMake's install of BUILD_DIR (its prefix, under DESTDIR when one
#   is given). CMake lists each file it puts in place in
#   BUILD_DIR/install_manifest.txt, without DESTDIR; the files with it are
#   noted in BUILD_DIR/install_files.txt, and the folders the install makes
#   (those missing before, found by an install into a scratch folder first)
#   in BUILD_DIR/install_folders.txt. Without DESTDIR, an icon theme's cache
#   that is there is brought up to date (a desktop finds no new icon until
#   it is).
# uninstall: removes the files noted, then the folders noted that are left
#   empty, and brings the icon cache up to date as install does. Folders
#   that were there before stay, with whatever else is in them; so do the
#   player's own files in the home folder.
set -euo pipefail

# The caches of the icon themes that the listed files put icons in.
refresh_icon_caches() {
  local theme
  sed -n 's|^\(.*/share/icons/[^/]*\)/.*|\1|p' "$1" | sort -u | while IFS= read -r theme; do
    [[ -f "$theme/icon-theme.cache" ]] || continue
    if command -v gtk-update-icon-cache > /dev/null; then
      gtk-update-icon-cache --force --quiet --ignore-theme-index "$theme" ||
        echo "$theme/icon-theme.cache could not be brought up to date" >&2
    else
      echo "$theme/icon-theme.cache is out of date: gtk-update-icon-cache is not installed" >&2
    fi
  done
}

action=${1:-}
build=${2:-}
[[ -n "$build" && ( "$action" == install || "$action" == uninstall ) ]] ||
  { echo "usage: $0 install|uninstall BUILD_DIR [DESTDIR]" >&2; exit 2; }
files="$build/install_files.txt"
folders="$build/install_folders.txt"

if [[ "$action" == install ]]; then
  destdir=${3:-}
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  DESTDIR="$scratch" cmake --install "$build" > /dev/null
  {
    [[ -f "$folders" ]] && cat "$folders"
    (cd "$scratch" && find . -mindepth 1 -type d -printf '/%P\n') | while IFS= read -r d; do
      [[ -e "$destdir$d" ]] || echo "$destdir$d"
    done
  } | sort -u > "$folders.new"
  mv "$folders.new" "$folders"
  DESTDIR="$destdir" cmake --install "$build"
  while IFS= read -r f || [[ -n "$f" ]]; do
    [[ -n "$f" ]] && printf '%s%s\n' "$destdir" "$f"
  done < "$build/install_manifest.txt" > "$files"
  [[ -n "$destdir" ]] || refresh_icon_caches "$files"
  exit 0
fi

if [[ ! -f "$files" ]]; then
  echo "Nothing to uninstall: $files is missing (make install writes it)." >&2
  exit 1
fi
while IFS= read -r f || [[ -n "$f" ]]; do
  [[ -z "$f" ]] && continue
  if [[ -e "$f" || -L "$f" ]]; then
    echo "-- Removing: $f"
    rm -f -- "$f"
  fi
done < "$files"
if [[ -f "$folders" ]]; then
  # The deepest first, so that a folder empties before its parent is tried.
  awk '{ print length, $0 }' "$folders" | sort -rn | cut -d' ' -f2- |
    while IFS= read -r d; do
      [[ -d "$d" ]] && rmdir --ignore-fail-on-non-empty -- "$d"
    done
fi
refresh_icon_caches "$files"
rm -f -- "$files" "$folders"
