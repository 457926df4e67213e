#!/usr/bin/env bash
# Benchmark of region_split at n = 10^6 (or $1) on four shapes (an
# alternating path, a random tree with 3 colours, a star with leaves of 2
# alternating colours, a caterpillar), each against a bare loop that reads
# the same tokens through the same stream set-up. Each figure is the median
# of three runs; ratios compare runs of this one invocation.
# Usage: bench/region_split.sh [n]   (after a Release build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
n=${1:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source bench/lib.sh

printf '%-12s %8s %8s %9s %10s %12s %8s\n' input groups bare_s wall_s peak_MiB bytes/vertex vs_bare
for shape in path random star caterpillar; do
  "$bin/region_input" "$shape" "$n" >"$work/in.txt"
  "$bin/region_split" <"$work/in.txt" >"$work/out.txt"
  groups=$(head -n 1 "$work/out.txt")
  measure "$work/in.txt" "$bin/region_bare_read"; bare_w=$wall
  measure "$work/in.txt" "$bin/region_split"; prog_w=$wall; prog_r=$rss
  awk -v s="$shape" -v g="$groups" -v bw="$bare_w" -v w="$prog_w" -v r="$prog_r" -v n="$n" 'BEGIN {
    printf "%-12s %8d %8.2f %9.2f %10.1f %12.1f %7.2fx\n", s, g, bw, w, r / 1024, r * 1024 / n,
           (bw > 0 ? w / bw : 0) }'
done
