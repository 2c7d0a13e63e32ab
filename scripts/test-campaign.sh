#!/usr/bin/env bash
# Runs whole `make test` runs, each in a clean clone of this tree's last
# commit, and records each run's wall time and outcome:
#   scripts/test-campaign.sh [--quiet N] [--stressed N] [--two-core N] [--out FILE]
# quiet: nothing else running; stressed: beside `stress-ng --cpu $(nproc)`;
# two-core: confined to two processors with `taskset -c 0,1` (make test then
# builds and tests two at a time). The runs go in that order, stressed and
# two-core ones alternating. Each line of FILE (default
# test-campaign-<date>.tsv here) is: run, mode, seconds, exit status, the
# failed tests. A failed run's clone is kept (its path is printed), a passed
# one removed. Exits non-zero when any run failed.
set -uo pipefail

quiet=0 stressed=0 two_core=0
out="$PWD/test-campaign-$(date +%Y%m%d-%H%M%S).tsv"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --quiet) quiet=$2; shift 2 ;;
    --stressed) stressed=$2; shift 2 ;;
    --two-core) two_core=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--quiet N] [--stressed N] [--two-core N] [--out FILE]" >&2; exit 2 ;;
  esac
done
source_tree="$(cd "$(dirname "$0")/.." && pwd)"
commit="$(git -C "$source_tree" rev-parse HEAD)"
if [[ $stressed -gt 0 ]] && ! command -v stress-ng > /dev/null; then
  echo "stress-ng is not installed (scripts/install-deps.sh test)" >&2
  exit 2
fi

modes=()
for ((i = 0; i < quiet; ++i)); do modes+=(quiet); done
for ((i = 0; i < stressed || i < two_core; ++i)); do
  [[ $i -lt $stressed ]] && modes+=(stressed)
  [[ $i -lt $two_core ]] && modes+=(two-core)
done

printf 'run\tmode\tseconds\tstatus\tfailed\n' > "$out"
failures=0
n=0
for mode in "${modes[@]}"; do
  n=$((n + 1))
  clone="$(mktemp -d /tmp/zentrok-campaign-XXXXXX)"
  git clone --quiet --no-checkout "$source_tree" "$clone" &&
    git -C "$clone" checkout --quiet --detach "$commit" || exit 1
  stress=""
  if [[ $mode == stressed ]]; then
    stress-ng --cpu "$(nproc)" --quiet &
    stress=$!
  fi
  prefix=()
  [[ $mode == two-core ]] && prefix=(taskset -c 0,1)
  start=$(date +%s)
  "${prefix[@]}" make -C "$clone" test > "$clone/make-test.log" 2>&1
  status=$?
  seconds=$(($(date +%s) - start))
  [[ -n $stress ]] && { kill "$stress"; wait "$stress" 2> /dev/null; }
  failed=$(sed -n '/The following tests FAILED:/,/^Errors/p' "$clone/make-test.log" |
    sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\).*/\1/p' | tr '\n' ' ')
  printf '%d\t%s\t%d\t%d\t%s\n' "$n" "$mode" "$seconds" "$status" "$failed" >> "$out"
  printf 'run %d (%s): %d s, status %d %s\n' "$n" "$mode" "$seconds" "$status" "$failed"
  if [[ $status -ne 0 ]]; then
    failures=$((failures + 1))
    echo "  kept: $clone (make-test.log; e2e evidence in build/e2e-failures)"
  else
    rm -rf "$clone"
  fi
done
echo "$((n - failures)) passed, $failures failed; the times in $out"
[[ $failures -eq 0 ]]
