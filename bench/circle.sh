#!/usr/bin/env bash
# Benchmark of the circle finders' dialogues through the interaction runner
# and circle_judge on the circle (3, 4) r = 10: circle_seek (90 queries) and
# circle_seek_fixed (400) against bare_ask, which sends as many query lines
# through the same stream set-up without computing; "bare_ask 0" is the cost
# of starting and ending the two processes.
#
# Per row: wall time and peak memory of one whole `interact` run (median of 3,
# bench/lib.sh; /usr/bin/time has 10 ms resolution), then medians over $runs
# runs of the program's wall time as the runner measures it and of the CPU
# time (user + system) of the program and of the judge, and the CPU per query
# of each side beyond "bare_ask 0". The rows take turns run by run, so a
# change in the machine's load falls on all of them alike. Timings on a shared
# machine are noisy: compare rows of one run, as ratios.
# Usage: bench/circle.sh [runs]   (after a Release build in build/)
cd "$(dirname "$0")/.."
source bench/lib.sh
runs=${1:-41}

echo "3 4 10" >"$work/circle.txt"
# Any answer passes: bare_ask's is far off, and only the time counts here.
judge=("$bin/circle_judge" --tolerance=1e9 "$work/circle.txt")

names=("bare_ask 0" "bare_ask 90" "circle_seek" "bare_ask 400" "circle_seek_fixed")
queries=(0 90 90 400 400)
commands=("$bin/bare_ask 0" "$bin/bare_ask 90" "$bin/circle_seek" "$bin/bare_ask 400"
          "$bin/circle_seek_fixed")

for _ in $(seq "$runs"); do
  for i in "${!names[@]}"; do
    # shellcheck disable=SC2086  # the command's words split on purpose
    "$bin/interact" ${commands[i]} -- "${judge[@]}" >>"$work/reports.$i" 2>/dev/null
  done
done

# median I FIELD: the median of FIELD over the reports of row I.
median() {
  awk -v key="$2" '$1 == key { print $2 }' "$work/reports.$1" | sort -g |
    awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

printf '%-18s %7s %8s %8s %12s %11s %12s %13s %14s\n' program queries total_ms peak_MiB \
  prog_wall_ms prog_cpu_ms judge_cpu_ms prog_us/query judge_us/query
base_pc=$(median 0 program_cpu_seconds)
base_jc=$(median 0 judge_cpu_seconds)
for i in "${!names[@]}"; do
  # shellcheck disable=SC2086
  measure /dev/null "$bin/interact" ${commands[i]} -- "${judge[@]}" 2>/dev/null
  awk -v n="${names[i]}" -v q="${queries[i]}" -v w="$wall" -v r="$rss" \
      -v pw="$(median "$i" program_wall_seconds)" -v pc="$(median "$i" program_cpu_seconds)" \
      -v jc="$(median "$i" judge_cpu_seconds)" -v bp="$base_pc" -v bj="$base_jc" 'BEGIN {
    printf "%-18s %7d %8.0f %8.1f %12.2f %11.2f %12.2f %13.1f %14.1f\n", n, q, w * 1000,
           r / 1024, pw * 1000, pc * 1000, jc * 1000, (q > 0 ? (pc - bp) * 1e6 / q : 0),
           (q > 0 ? (jc - bj) * 1e6 / q : 0) }'
done
