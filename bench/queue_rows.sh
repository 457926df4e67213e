#!/usr/bin/env bash
# Benchmark of queue_rows on three scripts, each against a bare loop that
# reads the same tokens and writes the same lines through the same stream
# set-up (bare_queue_script, fed queue_rows's own output):
#   (a) 10^6 initial values, then 10^6 mixed commands over at most 8 queues
#   (b) 20000 cuts making 20001 queues (the first of 20000 values, the others
#       of 200), then 20000 pops; the first 200 pops each rebuild a row of
#       20001 queues
#   (c) 10^6 times "push x" then "pop" on one queue of 10 values, and the same
#       at a quarter of the size: peak memory must not grow with the pops
# Each script also runs through plain_queue_rows, the same treaps with one
# heap allocation per node (its output must equal queue_rows's). Columns:
# vs_bare = queue_rows / bare; plain/qr = plain / queue_rows, whole runs;
# work = the same ratio of the times above bare, the share the treaps take
# (reading and writing through the default streams cost the same in all
# three and is most of a run; "-" when a run is not above bare).
# Each figure is the median of three runs; ratios compare runs of this one
# invocation (the machine is shared, so only the ratios mean much).
# Usage: bench/queue_rows.sh   (after a Release build in build/)
cd "$(dirname "$0")/.."
source bench/lib.sh

mixed_script "$work/a.txt"

awk 'BEGIN {
  n = 20000 + 20000 * 200; print n, 40000
  for (i = 0; i < n; ++i) printf "%d%s", i, (i % 20 == 19 ? "\n" : " ")
  print "cut 1 20000"
  for (k = 2; k <= 20000; ++k) print "cut", k, 200
  for (k = 0; k < 20000; ++k) print "pop"
}' >"$work/b.txt"

for size in 1000000 250000; do
  awk -v pairs=$size 'BEGIN {
    print 10, 2 * pairs
    print "1 2 3 4 5 6 7 8 9 10"
    for (i = 0; i < pairs; ++i) printf "push %d\npop\n", i
  }' >"$work/c$size.txt"
done

printf '%-28s %7s %9s %7s %9s %7s %9s %8s %8s %6s\n' script wall_s peak_MiB bare_s bare_MiB \
       plain_s plain_MiB vs_bare plain/qr work
bench_script() {  # bench_script NAME FILE
  "$bin/queue_rows" <"$2" >"$work/expected"
  "$bin/plain_queue_rows" <"$2" | cmp -s - "$work/expected" ||
    { echo "plain_queue_rows differs from queue_rows on $1" >&2; exit 1; }
  measure "$2" "$bin/bare_queue_script" "$work/expected"; local bw=$wall br=$rss
  measure "$2" "$bin/plain_queue_rows"; local pw=$wall pr=$rss
  measure "$2" "$bin/queue_rows"
  awk -v name="$1" -v w="$wall" -v r="$rss" -v bw="$bw" -v br="$br" -v pw="$pw" -v pr="$pr" 'BEGIN {
    printf "%-28s %7.2f %9.1f %7.2f %9.1f %7.2f %9.1f %7.2fx %7.2fx %6s\n", name, w, r / 1024,
           bw, br / 1024, pw, pr / 1024, (bw > 0 ? w / bw : 0), (w > 0 ? pw / w : 0),
           (w > bw && pw > bw ? sprintf("%.2fx", (pw - bw) / (w - bw)) : "-") }'
}
bench_script "(a) 1e6 values, 1e6 mixed" "$work/a.txt"
bench_script "(b) 20000 queues, pops" "$work/b.txt"
bench_script "(c) 1e6 push+pop" "$work/c1000000.txt"
bench_script "(c) 2.5e5 push+pop" "$work/c250000.txt"
