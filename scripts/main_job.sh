#!/usr/bin/env bash
# The main job: builds everything, then verifies the whole problem set with
# the runner: every program of every task on the task's tests, every answer
# checked, every generator run twice to prove it deterministic. Prints the
# verdict table; the report (summary.md and growth charts) lands in
# build/report. Extra arguments go to the runner (e.g. a task name, --export
# DIR, --stress TASK). Exit status 0 only when every run got the verdict its
# manifest expects.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
exec build/bin/runner --check-deterministic "$@"
