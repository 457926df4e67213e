#!/usr/bin/env bash
# What the programs' sandbox costs: its set-up per run (bench/sandbox_cost:
# a small program run a few hundred times with its sandbox and without,
# median wall milliseconds per run), beside the same namespaces made by
# unshare(1) and by bwrap(1) where they are installed, for a bare program;
# then the main job's wall and CPU time with the sandbox and without
# (--no-sandbox), each run once after a warm-up run that fills the cache.
# Usage: bench/sandbox.sh [RUNS]   (after a Release build in build/;
# default 300 runs)
cd "$(dirname "$0")/.."
source bench/lib.sh
runs=${1:-300}

echo "== set-up per run ($runs runs of each kind, standin_exit on empty input)"
"$bin/sandbox_cost" "$runs" "$bin/standin_exit"

# loop_ms CMD...: median wall milliseconds per start of CMD over three
# rounds of 50 starts.
loop_ms() {
  local rounds=()
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N)
    for _ in $(seq 50); do "$@" </dev/null >/dev/null 2>&1 || true; done
    end=$(date +%s%N)
    rounds+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", (b - a) / 50 / 1e6 }')")
  done
  printf '%s\n' "${rounds[@]}" | sort -g | sed -n 2p
}
echo "== the same program started from a shell loop, for comparison (ms per start)"
printf '%-40s %8s\n' "bare" "$(loop_ms "$bin/standin_exit")"
printf '%-40s %8s\n' "unshare --user --pid --net --ipc --uts --mount --fork --mount-proc" \
  "$(loop_ms unshare --user --map-root-user --pid --net --ipc --uts --mount --fork --mount-proc "$bin/standin_exit")"
if command -v bwrap >/dev/null; then
  printf '%-40s %8s\n' "bwrap (same namespaces, /usr read-only)" \
    "$(loop_ms bwrap --unshare-all --die-with-parent --ro-bind /usr /usr --symlink usr/lib /lib \
      --symlink usr/lib64 /lib64 --proc /proc --dev /dev --tmpfs /tmp --ro-bind "$bin" "$bin" "$bin/standin_exit")"
else
  printf '%-40s %8s\n' "bwrap" "not installed"
fi

echo "== the main job (runner --check-deterministic), seconds"
build/bin/runner --check-deterministic >/dev/null  # fills the cache, as every later job finds it
printf '%-16s %8s %8s\n' "" wall cpu
for mode in sandbox --no-sandbox; do
  args=(--check-deterministic)
  [ "$mode" = --no-sandbox ] && args+=(--no-sandbox)
  /usr/bin/time -f '%e %U %S' -o "$work/time" build/bin/runner "${args[@]}" >/dev/null
  read -r w u s <"$work/time"
  printf '%-16s %8.1f %8.1f\n' "$mode" "$w" "$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')"
done
