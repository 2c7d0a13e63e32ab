#!/usr/bin/env bash
# Formats every C++ file of src, tools, tests, bench and fuzz with the
# .clang-format files of the tree (tools/ and tests/data/ have their own).
#   scripts/format.sh          rewrites the files in place
#   scripts/format.sh --check  changes nothing; fails, naming each line, when
#                              a file is not formatted (a test of `make test`)
# The tree is formatted as clang-format 14 (Debian 12's) formats it; each
# version lays some lines out its own way, so under another the check skips
# (status 77, with a message) and the rewrite refuses.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
wanted=14
version=$("$clang_format" --version | sed -n 's/.*clang-format version \([0-9]*\).*/\1/p')
check=false
[[ "${1:-}" == "--check" ]] && check=true
if [[ "$version" != "$wanted" ]]; then
  echo "format: the tree is formatted by clang-format $wanted; $clang_format is version" \
       "${version:-unknown}, so the formatting is not checked (install clang-format-$wanted" \
       "and set CLANG_FORMAT)" >&2
  $check && exit 77
  exit 1
fi
mode=(-i)
$check && mode=(--dry-run -Werror)
find src tools tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 "$clang_format" "${mode[@]}"
