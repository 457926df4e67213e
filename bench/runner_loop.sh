#!/usr/bin/env bash
# The setter's loop: `runner mex_scan --program mex_scan` (one program, no
# input checks) against `runner mex_scan` (the whole task), both on a warm
# cache (a first run fills it) and on 2 cores (`taskset -c 0,1`, --jobs 2);
# and what the build step adds on an up-to-date tree (--no-build skips it).
# Each figure is the median of three runs: wall seconds and CPU seconds of
# the runner and everything it starts. Usage: bench/runner_loop.sh   (after
# a Release build in build/)
cd "$(dirname "$0")/.."
source bench/lib.sh
runner() { taskset -c 0,1 "$bin/runner" mex_scan --jobs 2 --cache "$work/cache" --report "$work/report" "$@" 2>/dev/null; }
export -f runner
export bin work
runner >/dev/null
printf '%-52s %9s %9s\n' command wall_s cpu_s
for args in "--program mex_scan" "--program mex_scan --quick" "--program mex_scan --quick --no-build" ""; do
  measure /dev/null bash -c "runner $args"
  printf '%-52s %9.2f %9.2f\n' "runner mex_scan${args:+ $args}" "$wall" "$cpu"
done
