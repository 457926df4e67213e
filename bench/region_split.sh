#!/usr/bin/env bash
# Benchmark of region_split at n = 10^6 (or $1) on four shapes (an
# alternating path, a random tree with 3 colours, a star with leaves of 2
# alternating colours, a caterpillar), each against a bare loop that reads
# the same tokens through the same stream set-up. Each figure is the median
# of three runs; ratios compare runs of this one invocation. CPU seconds
# (user + system) are printed beside wall seconds: on a shared machine they
# are the steadier of the two.
# Usage: bench/region_split.sh [n]   (after a Release build in build/)
cd "$(dirname "$0")/.."
source bench/lib.sh
n=${1:-1000000}

printf '%-12s %7s %7s %7s %7s %7s %9s %8s %8s\n' input groups bare_s wall_s \
  bare_cpu cpu_s peak_MiB B/vertex vs_bare
for shape in path random star caterpillar; do
  "$bin/region_input" "$shape" "$n" >"$work/in.txt"
  "$bin/region_split" <"$work/in.txt" >"$work/out.txt"
  groups=$(head -n 1 "$work/out.txt")
  measure "$work/in.txt" "$bin/bare_read" untied; bare_w=$wall; bare_c=$cpu
  measure "$work/in.txt" "$bin/region_split"; prog_w=$wall; prog_c=$cpu; prog_r=$rss
  awk -v s="$shape" -v g="$groups" -v bw="$bare_w" -v w="$prog_w" -v bc="$bare_c" -v c="$prog_c" \
      -v r="$prog_r" -v n="$n" 'BEGIN {
    printf "%-12s %7d %7.2f %7.2f %7.2f %7.2f %9.1f %8.1f %3.1fx/%.1fx\n", s, g, bw, w, bc, c,
           r / 1024, r * 1024 / n, (bw > 0 ? w / bw : 0), (bc > 0 ? c / bc : 0) }'
done
echo "vs_bare: wall ratio / CPU ratio"
