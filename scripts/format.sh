#!/usr/bin/env bash
# Formats every C++ file of src, tools, tests, bench and fuzz with the
# .clang-format files of the tree (tools/ and tests/data/ have their own).
#   scripts/format.sh          rewrites the files in place
#   scripts/format.sh --check  changes nothing; fails, naming each line, when
#                              a file is not formatted (a test of `make test`)
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
mode=(-i)
[[ "${1:-}" == "--check" ]] && mode=(--dry-run -Werror)
find src tools tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 "$clang_format" "${mode[@]}"
