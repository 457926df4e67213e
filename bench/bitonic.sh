#!/usr/bin/env bash
# Benchmark of the subsequence counters. bitonic_count on each vector unit
# this processor has (forced with BITONIC_COUNT_PATH) against the plain form
# of its passes (tasks/bitonic_count/bitonic_count_plain.cpp, one remainder
# per addition) at n = 20000 and 50000 random 32-bit values: time per
# compared pair (the two passes compare n(n-1) pairs) and the speed-ups over
# the plain form and over the SSE2 unit, with all answers checked equal. bitonic_enum at n = 20, 22, 24, on random values and on
# 1..n (every subset accepted and scanned in full): time per n * 2^n.
# Each figure is the median of three runs; ratios compare runs of this one
# invocation. Usage: bench/bitonic.sh   (after a Release build in build/)
cd "$(dirname "$0")/.."
source bench/lib.sh

random_input() {  # random_input N FILE: n, then n random 32-bit values
  awk -v n="$1" 'BEGIN { srand(1); print n
    for (i = 0; i < n; ++i) printf "%d\n", int(rand() * 4294967296) - 2147483648 }' >"$2"
}

printf '%-24s %7s %10s %9s %11s %9s %8s %s\n' program n wall_s peak_MiB ns/pair vs_plain vs_sse2 answer
for n in 20000 50000; do
  random_input "$n" "$work/in.txt"
  plain=$("$bin/bitonic_count_plain" <"$work/in.txt")
  measure "$work/in.txt" "$bin/bitonic_count_plain"; plain_w=$wall
  rows=("bitonic_count_plain $plain_w $rss $plain")
  for unit in sse2 avx2 avx512; do
    if ! fast=$(BITONIC_COUNT_PATH=$unit "$bin/bitonic_count" <"$work/in.txt" 2>/dev/null); then
      echo "bitonic_count ($unit): this processor lacks the unit"; continue
    fi
    [[ "$fast" == "$plain" ]] || { echo "answers differ at n = $n ($unit): $fast vs $plain" >&2; exit 1; }
    measure "$work/in.txt" env BITONIC_COUNT_PATH=$unit "$bin/bitonic_count"
    [[ $unit == sse2 ]] && sse2_w=$wall
    rows+=("bitonic_count($unit) $wall $rss $fast")
  done
  for row in "${rows[@]}"; do
    read -r name w r a <<<"$row"
    awk -v name="$name" -v n="$n" -v w="$w" -v r="$r" -v pw="$plain_w" -v sw="${sse2_w:-0}" \
        -v a="$a" 'BEGIN {
      printf "%-24s %7d %10.2f %9.1f %11.3f %8.1fx %7.1fx %s\n", name, n, w, r / 1024,
             w * 1e9 / (n * (n - 1)), (w > 0 ? pw / w : 0), (w > 0 ? sw / w : 0), a }'
  done
done

echo
printf '%-24s %7s %10s %9s %14s %s\n' program n wall_s peak_MiB ns/\(n*2^n\) answer
for n in 20 22 24; do
  random_input "$n" "$work/random.txt"
  seq "$n" | sed "1i $n" >"$work/rising.txt"
  for input in random rising; do
    answer=$("$bin/bitonic_enum" <"$work/$input.txt")
    measure "$work/$input.txt" "$bin/bitonic_enum"
    awk -v name="bitonic_enum ($input)" -v n="$n" -v w="$wall" -v r="$rss" -v a="$answer" 'BEGIN {
      printf "%-24s %7d %10.2f %9.1f %14.3f %s\n", name, n, w, r / 1024, w * 1e9 / (n * 2 ^ n), a }'
  done
done
