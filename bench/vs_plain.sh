#!/usr/bin/env bash
# Each reading or writing program against its plain form (bench/plain_*,
# plain_queue_rows, bitonic_count_plain: the same work through `std::cin >>`
# and `std::cout <<` with the program's own stream set-up), on the inputs of
# the goals, side by side: median CPU seconds (user + system) of three runs
# each, the system seconds among them, and plain / ours. Outputs are
# checked equal first. Ratios compare runs of this one invocation.
# Usage: bench/vs_plain.sh   (after a Release build in build/)
cd "$(dirname "$0")/.."
source bench/lib.sh

"$bin/pathtree_maker" -n 10000000 bench >"$work/chain.txt"
awk -v n=1000000 'BEGIN { srand(1); print n
  for (i = 0; i < n; ++i) printf "%d\n", int(rand() * (n + 1)) }' >"$work/mex.txt"
mixed_script "$work/script.txt"
"$bin/region_input" random 1000000 >"$work/tree.txt"
awk -v n=20000 'BEGIN { srand(1); print n
  for (i = 0; i < n; ++i) printf "%d\n", int(rand() * 4294967296) - 2147483648 }' >"$work/seq.txt"
: >"$work/none"

printf '%-32s %9s %9s %9s %9s %8s %6s\n' program plain_cpu plain_sys ours_cpu ours_sys plain/ours goal
# pair LABEL GOAL INPUT PLAIN OURS [ARGS...]
pair() {
  local label=$1 goal=$2 input=$3 plain=$4 ours=$5; shift 5
  cmp -s <("$bin/$plain" "$@" <"$input") <("$bin/$ours" "$@" <"$input") ||
    { echo "$plain and $ours differ on $label" >&2; exit 1; }
  measure_cpu "$input" "$bin/$plain" "$@"; local pc=$cpu ps=$sys
  measure_cpu "$input" "$bin/$ours" "$@"
  awk -v l="$label" -v pc="$pc" -v ps="$ps" -v c="$cpu" -v s="$sys" -v g="$goal" 'BEGIN {
    printf "%-32s %9.2f %9.2f %9.2f %9.2f %9.1fx %6s\n", l, pc, ps, c, s, (c > 0 ? pc / c : 0), g }'
}
pair "root_report, 10^7 chain" ">=8x" "$work/chain.txt" plain_root_report root_report
pair "pathtree_maker -n 10^7" ">=8x" "$work/none" plain_pathtree_maker pathtree_maker -n 10000000 bench
pair "mex_scan, 10^6 values" ">=5x" "$work/mex.txt" plain_mex_scan mex_scan
pair "queue_rows, mixed 10^6" ">=3x" "$work/script.txt" plain_queue_rows queue_rows
pair "region_split, random 10^6" ">=8x" "$work/tree.txt" plain_region_split region_split
pair "bitonic_count, 20000 values" "same" "$work/seq.txt" bitonic_count_plain bitonic_count
