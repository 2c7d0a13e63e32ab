#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing the game needs.
#   scripts/install-deps.sh run    what `make run` needs
#   scripts/install-deps.sh test   what `make test` needs (a superset)
#   scripts/install-deps.sh deb    what `make deb` needs
#   scripts/install-deps.sh list build|run|deb|test
#                                  prints a list, one package a line
# Does nothing when every package is already installed.
set -euo pipefail

# The music: FluidSynth to build, the small General MIDI soundfont to hear
# it (fluid-soundfont-gm, 120 MB, sounds fuller and is taken when present),
# freepats for the library's own synthesiser (its patch list is written at
# build time). FFmpeg's libraries encode the videos of zentrok --export.
# What a build needs, beside a compiler, is the package's
# Build-Depends (debian/control; dist.BuildDepends checks that they agree).
build_pkgs=(
  cmake pkg-config
  liballegro4-dev libfreetype-dev libgif-dev libpng-dev libsdl2-dev
  libfluidsynth-dev freepats fonts-pc abcmidi
  libwayland-dev
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev
)
run_pkgs=(
  build-essential "${build_pkgs[@]}" timgm6mb-soundfont
)
# dpkg-buildpackage and debhelper; autopkgtest runs debian/tests.
deb_pkgs=(
  build-essential "${build_pkgs[@]}"
  dpkg-dev debhelper autopkgtest
)
# The tests play the songs through every synthesiser and every soundfont
# it may meet: the FM one (130 MB) and the fuller General MIDI one (145 MB)
# too.
# The desktop's tests run a Wayland compositor (weston) and count the X
# server's resources of the game (xrestop).
test_pkgs=(
  "${run_pkgs[@]}"
  opl3-soundfont fluid-soundfont-gm
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth xdotool wmctrl openbox x11-apps x11-utils imagemagick libxdamage-dev
  timidity python3 python3-fonttools valgrind gdb stress-ng weston xrestop
  desktop-file-utils appstream lintian man-db groff-base dpkg-dev debhelper gtk-update-icon-cache git
  qemu-user g++-aarch64-linux-gnu libc6-dev-arm64-cross libstdc++-12-dev-arm64-cross
)

if [[ "${1:-}" == list ]]; then
  case "${2:-}" in
    build) printf '%s\n' "${build_pkgs[@]}" ;;
    run)   printf '%s\n' "${run_pkgs[@]}" ;;
    deb)   printf '%s\n' "${deb_pkgs[@]}" ;;
    test)  printf '%s\n' "${test_pkgs[@]}" ;;
    *) echo "usage: $0 list build|run|deb|test" >&2; exit 2 ;;
  esac
  exit 0
fi

case "${1:-run}" in
  run)  pkgs=("${run_pkgs[@]}") ;;
  deb)  pkgs=("${deb_pkgs[@]}") ;;
  test) pkgs=("${test_pkgs[@]}") ;;
  *) echo "usage: $0 run|deb|test|list LIST" >&2; exit 2 ;;
esac

missing=()
for p in "${pkgs[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
