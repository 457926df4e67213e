#!/usr/bin/env bash
# Benchmark of the generator-to-reporter road at n = 10^7 (or $1):
# pathtree_maker against a bare loop writing the same bytes, root_report
# against a bare loop reading the same tokens. Each figure is the median of
# three runs; ratios compare runs of this one invocation.
# Usage: bench/road.sh [n]   (after a Release build in build/)
cd "$(dirname "$0")/.."
source bench/lib.sh
n=${1:-10000000}

"$bin/pathtree_maker" -n "$n" bench >"$work/tree.txt"
bytes=$(stat -c %s "$work/tree.txt")

printf '%-22s %9s %10s %12s %8s %10s\n' program wall_s peak_MiB bytes/vertex MB/s vs_bare
row() {  # row NAME WALL RSS BARE_WALL
  awk -v name="$1" -v w="$2" -v r="$3" -v bw="$4" -v n="$n" -v b="$bytes" 'BEGIN {
    printf "%-22s %9.2f %10.1f %12.1f %8.1f %9.2fx\n", name, w, r / 1024, r * 1024 / n,
           (w > 0 ? b / w / 1e6 : 0), (bw > 0 ? w / bw : 0) }'
}

measure /dev/null "$bin/bare_write" "$n"; bare_w=$wall; bare_r=$rss
measure /dev/null "$bin/pathtree_maker" -n "$n" bench; gen_w=$wall; gen_r=$rss
row "bare_write" "$bare_w" "$bare_r" "$bare_w"
row "pathtree_maker -n $n" "$gen_w" "$gen_r" "$bare_w"

measure "$work/tree.txt" "$bin/bare_read"; bare_w=$wall; bare_r=$rss
measure "$work/tree.txt" "$bin/root_report"; rep_w=$wall; rep_r=$rss
row "bare_read" "$bare_w" "$bare_r" "$bare_w"
row "root_report" "$rep_w" "$rep_r" "$bare_w"
