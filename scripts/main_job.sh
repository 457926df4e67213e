#!/usr/bin/env bash
# The main job: builds everything, then runs the generator-to-reporter road
# for a few sizes and seeds. For each command line it prints the root read
# off the generated tree (the one vertex no record lists), the reporter's
# answer, and whether they agree. Exit status 0 only when all agree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
bin=build/bin
tree=$(mktemp)
trap 'rm -f "$tree"' EXIT

failures=0
printf '%-34s %8s %10s  %s\n' "command line" root reported verdict
for n in 1 2 5 1000 1000000; do
  for seed in 1 2 3; do
    args=(-n "$n" "$seed")
    "$bin/pathtree_maker" "${args[@]}" >"$tree"
    # The root is the vertex that no record names as its child.
    root=$(awk 'NR == 1 { n = $1; next }
                { for (i = 2; i <= NF; ++i) listed[$i] = 1 }
                END { for (v = 1; v <= n; ++v) if (!(v in listed)) { print v; exit } }' "$tree")
    reported=$("$bin/root_report" <"$tree" | paste -sd ' ')
    if [[ "$reported" == "1 $root" ]]; then verdict=agree; else verdict=DISAGREE; failures=$((failures + 1)); fi
    printf '%-34s %8s %10s  %s\n' "pathtree_maker ${args[*]}" "$root" "${reported#1 }" "$verdict"
  done
done
if ((failures > 0)); then
  echo "$failures command lines disagree" >&2
  exit 1
fi
echo "all command lines agree"
