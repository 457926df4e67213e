#!/usr/bin/env bash
# What a checker program costs a judged run (a `checker` line, or a task's
# own checker such as region_check) against the runner's own comparison of
# tokens: bench/checker_cost judges one small output RUNS times each way.
# Usage: bench/checker.sh [RUNS]   (after a Release build in build/;
# default 1000)
cd "$(dirname "$0")/.."
source bench/lib.sh
runs=${1:-1000}
echo "== $runs judgements of each kind"
"$bin/checker_cost" "$runs" "$bin/bare_checker"
