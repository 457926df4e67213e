# Shared by the benchmark scripts (source it): timing one command with
# /usr/bin/time and printing one row of figures.
#
# measure INPUT CMD...: runs CMD three times with standard input from INPUT
# and standard output to /dev/null; sets `wall` (median wall seconds) and
# `rss` (median peak resident set, KiB). Uses $work, which the caller creates.
measure() {
  local input=$1; shift
  local walls=() rsss=()
  for _ in 1 2 3; do
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" <"$input" >/dev/null
    read -r w r <"$work/time"
    walls+=("$w"); rsss+=("$r")
  done
  wall=$(printf '%s\n' "${walls[@]}" | sort -g | sed -n 2p)
  rss=$(printf '%s\n' "${rsss[@]}" | sort -g | sed -n 2p)
}
