#!/usr/bin/env bash
# Benchmark of the circle finders' dialogues through the interaction runner
# and circle_judge on the circle (3, 4) r = 10: circle_seek (90 queries) and
# circle_seek_fixed (400) against bare_ask, which sends as many query lines
# through the same stream set-up without computing (and with 0 queries gives
# the cost of starting the processes). Per row: wall time of the whole
# `interact` run and its peak memory (median of 3, bench/lib.sh), then the
# medians over $runs runs of the program's wall time as the runner measures
# it, the CPU time (user + system) of the program and of the judge, and the
# program's wall time per query beyond that of "bare_ask 0".
# Timings on a shared machine are noisy: compare rows of one run, as ratios.
# Usage: bench/circle.sh [runs]   (after a Release build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
runs=${1:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source bench/lib.sh

echo "3 4 10" >"$work/circle.txt"
judge=("$bin/circle_judge" --limit=400 "$work/circle.txt")

# median FIELD: the median of FIELD over $runs interact reports in $work/reports.
median() {
  awk -v key="$1" '$1 == key { print $2 }' "$work/reports" | sort -g |
    awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

printf '%-18s %7s %9s %8s %12s %11s %12s %11s\n' program queries total_ms peak_MiB \
  prog_wall_ms prog_cpu_ms judge_cpu_ms us/query
row() {  # row NAME QUERIES CMD...
  local name=$1 queries=$2; shift 2
  measure /dev/null "$bin/interact" "$@" -- "${judge[@]}"
  : >"$work/reports"
  for _ in $(seq "$runs"); do
    "$bin/interact" "$@" -- "${judge[@]}" >>"$work/reports" 2>/dev/null || true
  done
  local prog_wall
  prog_wall=$(median program_wall_seconds)
  if [[ $queries == 0 ]]; then start_wall=$prog_wall; fi
  awk -v n="$name" -v q="$queries" -v w="$wall" -v r="$rss" -v pw="$prog_wall" \
      -v sw="$start_wall" -v pc="$(median program_cpu_seconds)" \
      -v jc="$(median judge_cpu_seconds)" 'BEGIN {
    printf "%-18s %7d %9.1f %8.1f %12.2f %11.2f %12.2f %11.1f\n", n, q, w * 1000, r / 1024,
           pw * 1000, pc * 1000, jc * 1000, (q > 0 ? (pw - sw) * 1e6 / q : 0) }'
}

row "bare_ask 0" 0 "$bin/bare_ask" 0
row "bare_ask 90" 90 "$bin/bare_ask" 90
row "circle_seek" 90 "$bin/circle_seek"
row "bare_ask 400" 400 "$bin/bare_ask" 400
row "circle_seek_fixed" 400 "$bin/circle_seek_fixed"
