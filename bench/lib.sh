# Shared by the benchmark scripts, which source it from the repository root:
# strict mode, `bin` (the Release build's executables), `work` (a scratch
# folder removed on exit), `measure` and `measure_cpu`, which time one
# command with /usr/bin/time, and `mixed_script`, queue_rows's mixed input.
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

# measure_cpu INPUT CMD...: as measure, but sets only `cpu` (median user +
# system seconds) and `sys` (median system seconds) of three runs.
measure_cpu() {
  local input=$1; shift
  local cpus=() syss=()
  for _ in 1 2 3; do
    /usr/bin/time -f '%U %S' -o "$work/time" "$@" <"$input" >/dev/null
    read -r u s <"$work/time"
    cpus+=("$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')"); syss+=("$s")
  done
  cpu=$(printf '%s\n' "${cpus[@]}" | sort -g | sed -n 2p)
  sys=$(printf '%s\n' "${syss[@]}" | sort -g | sed -n 2p)
}

# mixed_script FILE: 10^6 initial values, then 10^6 mixed commands over at
# most 8 queues; the generator tracks queue lengths so that every pop is valid.
mixed_script() {
  awk -v n=1000000 -v m=1000000 'BEGIN {
    srand(1); print n, m
    for (i = 0; i < n; ++i) printf "%d%s", int(rand() * 2000000000) - 1000000000, (i % 20 == 19 ? "\n" : " ")
    q = 1; len[1] = n
    for (c = 0; c < m; ++c) {
      r = rand()
      if (r < 0.3 && len[1] > 0) {
        print "pop"; k = 0
        for (i = 1; i <= q; ++i) if (len[i] > 1) len[++k] = len[i] - 1
        q = k
      } else if (r < 0.5 && q > 0 && q < 8) {
        a = 1 + int(rand() * q); b = int(rand() * (len[a] + 1))
        print "cut", a, b
        for (i = q; i > a; --i) len[i + 1] = len[i]
        len[a + 1] = len[a] - b; len[a] = b; ++q
      } else if (r < 0.9) {
        print "push", int(rand() * 2000000000) - 1000000000
        if (q == 0) { q = 1; len[1] = 0 }
        ++len[q]
      } else {
        print "join"; t = 0
        for (i = 1; i <= q; ++i) t += len[i]
        q = 1; len[1] = t
      }
    }
  }' >"$1"
}
