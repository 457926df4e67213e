#!/usr/bin/env bash
# Benchmark of region_split at n = 10^6 (or $1) on four shapes (an
# alternating path, a random tree with 3 colours, a star with leaves of 2
# alternating colours, a caterpillar), each against a bare loop that reads
# the same tokens through the same stream set-up. Each figure is the median
# of three runs; ratios compare runs of this one invocation. CPU seconds
# (user + system) are printed beside wall seconds: on a shared machine they
# are the steadier of the two.
#
# Then the prefetches, pass by pass: region_split is compiled here as it is
# and once for each pass with the prefetches of that pass (every
# `prefetch(` in its function) made plain discarded reads, which the
# compiler drops, and once with none at all. The variants run in $rounds
# alternating rounds (default 5) on each shape, so the machine's load falls
# on all of them alike; each figure is the median CPU seconds and the median
# over the rounds of the variant's time over the program's in the same round
# (above 1: the prefetches of that pass pay). as_is_again, the same binary
# run a second time in each round, shows how far the figures drift on this
# machine; only ratios beyond that tell.
# Usage: bench/region_split.sh [n [rounds]]   (after a Release build in build/)
cd "$(dirname "$0")/.."
source bench/lib.sh
n=${1:-1000000}
rounds=${2:-5}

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

# The passes that prefetch, by the name of their function.
passes=(label_regions root_region_tree dfs print_groups)
# variant NAME SED: region_split built from its source edited by the sed
# script SED (none: as it is), with the flags of the Release build.
variant() {
  local name=$1 source=$work/$1.cpp
  sed "${2:-}" region_split/region_split.cpp >"$source"
  if [ -n "${2:-}" ] && cmp -s "$source" region_split/region_split.cpp; then
    echo "the edit for $name changes nothing" >&2; exit 1
  fi
  ${CXX:-c++} -std=c++17 -O3 -DNDEBUG -iquote region_split "$source" common/big_stack.cpp \
    -Wl,--wrap=main -o "$work/$name"
  names+=("$name")
}
names=()
variant as_is
cp "$work/as_is" "$work/as_is_again"
names+=(as_is_again)
for pass in "${passes[@]}"; do
  variant "no_$pass" "/^[a-z_ &]* $pass(/,/^}/ s/\bprefetch(/(void)(/g"
done
variant no_prefetch 's/__builtin_prefetch(&x);//'

# CPU seconds to the millisecond, from the shell's own timing of each run.
TIMEFORMAT='%3U %3S'
echo
echo "median CPU seconds of $rounds alternating rounds; ratio: median of variant / as_is"
printf '%-24s' variant
for shape in path random star caterpillar; do printf ' %7s %6s' "$shape" ratio; done
echo
for shape in path random star caterpillar; do
  "$bin/region_input" "$shape" "$n" >"$work/$shape.txt"
  "$work/as_is" <"$work/$shape.txt" >"$work/$shape.out"
  for name in "${names[@]}"; do
    cmp -s <("$work/$name" <"$work/$shape.txt") "$work/$shape.out" ||
      { echo "$name differs on $shape" >&2; exit 1; }
  done
  for ((round = 0; round < rounds; ++round)); do
    for name in "${names[@]}"; do
      { time "$work/$name" <"$work/$shape.txt" >/dev/null; } 2>"$work/time"
      awk '{ print $1 + $2 }' "$work/time" >>"$work/$name.$shape.cpu"
    done
  done
done
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for name in "${names[@]}"; do
  printf '%-24s' "$name"
  for shape in path random star caterpillar; do
    awk -v c="$(median <"$work/$name.$shape.cpu")" -v r="$(paste "$work/as_is.$shape.cpu" \
      "$work/$name.$shape.cpu" | awk '{ print ($1 > 0 ? $2 / $1 : 0) }' | median)" \
      'BEGIN { printf " %7.3f %6.3f", c, r }'
  done
  echo
done
