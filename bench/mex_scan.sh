#!/usr/bin/env bash
# Benchmark of mex_scan at n = 10^6 (or $1) against bench/bare_read, a bare
# loop that reads the same tokens through the same (default) stream set-up.
# Two inputs: values drawn from 0..n, where the MEX moves, and from the whole
# 32-bit range. Each figure is the median of three runs; ratios compare runs
# of this one invocation. Usage: bench/mex_scan.sh [n]   (after a Release
# build in build/)
cd "$(dirname "$0")/.."
source bench/lib.sh
n=${1:-1000000}

awk -v n="$n" 'BEGIN { srand(1); print n
  for (i = 0; i < n; ++i) printf "%d\n", int(rand() * (n + 1)) }' >"$work/small.txt"
awk -v n="$n" 'BEGIN { srand(2); print n
  for (i = 0; i < n; ++i) printf "%d\n", int(rand() * 4294967296) - 2147483648 }' >"$work/wide.txt"

printf '%-12s %-10s %9s %10s %12s %10s\n' program values wall_s peak_MiB bytes/value vs_bare
for input in small wide; do
  measure "$work/$input.txt" "$bin/bare_read"; bare_w=$wall; bare_r=$rss
  measure "$work/$input.txt" "$bin/mex_scan"; scan_w=$wall; scan_r=$rss
  label=$([[ $input == small ]] && echo "0..n" || echo "32-bit")
  for row in "bare_read $bare_w $bare_r" "mex_scan $scan_w $scan_r"; do
    read -r name w r <<<"$row"
    awk -v name="$name" -v l="$label" -v w="$w" -v r="$r" -v bw="$bare_w" -v n="$n" 'BEGIN {
      printf "%-12s %-10s %9.2f %10.1f %12.1f %9.2fx\n", name, l, w, r / 1024, r * 1024 / n,
             (bw > 0 ? w / bw : 0) }'
  done
done
