# Shared by the benchmark scripts, which source it from the repository root:
# strict mode, `bin` (the Release build's executables), `work` (a scratch
# folder removed on exit), and `measure`, which times one command with
# /usr/bin/time.
set -euo pipefail
bin=build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure INPUT CMD...: runs CMD three times with standard input from INPUT
# and standard output to /dev/null; sets `wall` (median wall seconds), `cpu`
# (median user + system seconds) and `rss` (median peak resident set, KiB).
measure() {
  local input=$1; shift
  local walls=() cpus=() rsss=()
  for _ in 1 2 3; do
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" <"$input" >/dev/null
    read -r w u s r <"$work/time"
    walls+=("$w"); cpus+=("$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')"); rsss+=("$r")
  done
  wall=$(printf '%s\n' "${walls[@]}" | sort -g | sed -n 2p)
  cpu=$(printf '%s\n' "${cpus[@]}" | sort -g | sed -n 2p)
  rss=$(printf '%s\n' "${rsss[@]}" | sort -g | sed -n 2p)
}
