#!/usr/bin/env bash
# Benchmark of the test generators at their largest size, n = 10^6 (or $1),
# every shape: wall time, peak memory, bytes written and MB/s, each the
# median of three runs. circle_gen has no size and takes microseconds.
# Usage: bench/generators.sh [n]   (after a Release build in build/)
cd "$(dirname "$0")/.."
source bench/lib.sh
n=${1:-1000000}

printf '%-56s %8s %10s %12s %8s\n' command wall_s peak_MiB bytes MB/s
row() {  # row ARGS...: measure one generator command line
  measure /dev/null "$bin/$1" "${@:2}" bench
  "$bin/$1" "${@:2}" bench >"$work/out"
  awk -v name="$*" -v w="$wall" -v r="$rss" -v b="$(stat -c %s "$work/out")" 'BEGIN {
    printf "%-56s %8.2f %10.1f %12d %8.1f\n", name, w, r / 1024, b, (w > 0 ? b / w / 1e6 : 0) }'
}

for s in random sorted reversed equal zigzag; do row sequence_gen -n "$n" -shape $s -max 1000000000; done
for s in permutation small extreme; do row sequence_gen -n "$n" -shape $s; done
for s in random path star caterpillar binary alternating; do row tree_gen -n "$n" -shape $s -colours 3; done
row tree_gen -n "$n" -shape extreme
for s in random star deep bushy caterpillar; do row children_gen -n "$n" -shape $s -root any; done
for s in mixed push_pop cut_heavy join_heavy extreme; do row script_gen -n "$n" -initial "$n" -shape $s; done
for s in random near_edge; do row circle_gen -shape $s; done
