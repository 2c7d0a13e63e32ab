#!/usr/bin/env bash
# Builds the Debian package of the game from this source tree.
#   scripts/make-deb.sh OUT_DIR [BUILD_DIR]
# Configures BUILD_DIR (default build-deb) for /usr as a package build (the
# program in /usr/games, as Debian keeps games; its data folder is found
# beside it, in /usr/share/zentrok) with the distribution's compiler and
# linker flags (dpkg-buildflags, every hardening feature on: fortified
# functions, stack protector, PIE, RELRO with immediate binding), builds the
# game and its data, installs it into a staging folder and packs
# OUT_DIR/zentrok_<version>-1_<arch>.deb. Needs dpkg-dev (dpkg-buildflags,
# dpkg-shlibdeps).
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
build=$(realpath -m "${2:-$src/build-deb}")
jobs=$(nproc 2>/dev/null || echo 2)

# As a package build takes them: the build type None adds nothing of its own,
# so the flags are dpkg-buildflags' alone (CMake reads no CPPFLAGS: they go
# with the compilers' flags). Asked from the source folder, whose path the
# flags map away.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { (cd "$src" && dpkg-buildflags --get "$1"); }
cppflags=$(flags CPPFLAGS)
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_C_FLAGS="$(flags CFLAGS) $cppflags" -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $cppflags" \
      -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(flags LDFLAGS)" \
      -DZENTROK_DATA_DIR="$build/data" -DCMAKE_INSTALL_BINDIR=games \
      -DZENTROK_PACKAGE=ON -DZENTROK_TESTS=OFF > /dev/null
cmake --build "$build" -j "$jobs" --target zentrok zentrok-export zentrok_data > /dev/null

upstream=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
version="$upstream-1"
arch=$(dpkg --print-architecture)
stage="$build/stage"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" > /dev/null

# What Debian expects of a binary package's files: a stripped program,
# compressed manual page and changelog, the licences beside the docs.
programs=("$stage/usr/games/zentrok" "$stage/usr/libexec/zentrok/zentrok-export")
strip --remove-section=.comment --remove-section=.note --strip-unneeded "${programs[@]}"
gzip -9n "$stage/usr/share/man/man6/zentrok.6"
doc="$stage/usr/share/doc/zentrok"
mkdir -p "$doc"
{
  cat "$src/dist/debian/copyright"
  echo
  # The fonts' licence, as Debian's fonts-pc states it.
  awk '/^License: CC-BY-SA-4.0-Int$/{p=1} p&&/^$/{exit} p' /usr/share/doc/fonts-pc/copyright
} > "$doc/copyright"
sed "s/@VERSION@/$version/" "$src/dist/debian/changelog.in" | gzip -9n > "$doc/changelog.Debian.gz"
install -D -m 0644 "$src/dist/debian/lintian-overrides" "$stage/usr/share/lintian/overrides/zentrok"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "${programs[@]}"

# Runtime dependencies: the libraries the program links (dpkg-shlibdeps
# wants a debian/control to read), and the instruments the patch list names
# (the soundfonts, which the game does without, are in control.in).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/debian"
printf 'Source: zentrok\n\nPackage: zentrok\nArchitecture: any\n' > "$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O "${programs[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
depends="$shlibs, freepats"

mkdir -p "$stage/DEBIAN"
size=$(du -k -s --exclude=DEBIAN "$stage" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" \
    -e "s/@DEPENDS@/$depends/" "$src/dist/debian/control.in" > "$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

deb="$out/zentrok_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" > /dev/null
echo "$deb"
