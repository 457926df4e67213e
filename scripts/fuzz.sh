#!/usr/bin/env bash
# Builds the fuzz targets (the build's FUZZ mode: clang++ with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, in build-fuzz/) and runs
# each for SECONDS (default 25), JOBS targets at a time (default 1). The
# targets, each one's dictionary and its input size limit come from
# build-fuzz/fuzz_targets.txt, which fuzz/CMakeLists.txt writes from its
# registrations. Each target starts from its seed corpus
# fuzz/corpus/<target>/ (kept unchanged; what a run adds goes to
# build-fuzz/corpus/<target>/, where the next run picks it up) with its
# dictionary from fuzz/dict/.
#   scripts/fuzz.sh [SECONDS [JOBS]]
#
# What counts as a finding (each target's opening comment says which of
# these it checks, and the oracle it compares with, if any):
#   - a signal, or a sanitizer report (ASan, UBSan, a leak);
#   - a non-zero exit status without exactly one line on standard error, or
#     outside the program's contract; exit 0 with anything on standard error
#     (checkers and judges: one verdict line, always);
#   - an exception that would end the program in std::terminate;
#   - more than 5 seconds on one input, or an allocation above 300 MiB, or
#     more than 2 GiB resident (in process); more than 5 s or 300 MiB for a
#     program run as a child. Inputs are at most 4 KiB (8 KiB for manifests),
#     so only a declared size can make a program slow, and what it declares
#     may only cost what the program's contract explains: the targets skip
#     the counters' inputs whose n makes them slow by design (the quadratic
#     one above n = 3000, the exhaustive one above 12);
#   - an answer that its oracle refutes (a model, the brute force, the
#     checker, write-then-parse).
# A finding is left as build-fuzz/findings/<target>/<kind>-<hash> (the input)
# with <target>.txt beside it: the command that reproduces it and the end of
# the fuzzer's log. The script then exits 1 (2 when the build fails).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
jobs=${2:-1}
build=build-fuzz

cmake -S . -B "$build" -DFUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null || exit 2
cmake --build "$build" --target fuzz -j "$(nproc)" >/dev/null || exit 2

# "target dictionary max_len", one a line.
mapfile -t targets < <(grep -v '^#' "$build/fuzz_targets.txt")

rm -rf "$build/findings" "$build/logs"
mkdir -p "$build/findings" "$build/logs"

# fuzz_one TARGET DICT MAX_LEN: one target's run; its log in build-fuzz/logs.
fuzz_one() {
  local target=$1 dict=$2 max_len=$3
  local corpus="$build/corpus/$target" found="$build/findings/$target" log="$build/logs/$target.log"
  mkdir -p "$corpus" "$found"
  local cmd=("$build/bin/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len"
             -timeout=5 -malloc_limit_mb=300 -rss_limit_mb=2048 -print_final_stats=1
             -dict="fuzz/dict/$dict.dict" -artifact_prefix="$found/")
  if ! "${cmd[@]}" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1 ||
     compgen -G "$found/*" >/dev/null; then
    for input in "$found"/*; do
      [[ -f $input ]] || continue
      { echo "reproduce: $build/bin/fuzz_$target $input"; echo; tail -n 60 "$log"; } >"$found.txt"
    done
    [[ -f $found.txt ]] || { echo "reproduce: ${cmd[*]} $corpus fuzz/corpus/$target"; tail -n 60 "$log"; } >"$found.txt"
    return 1
  fi
}

# summary TARGET: executions, coverage and the corpus from the log.
summary() {
  local log="$build/logs/$1.log" status=ok
  [[ -f $build/findings/$1.txt ]] && status="FINDING: $build/findings/$1.txt"
  local runs cov
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  cov=$(grep -E '^#[0-9]+' "$log" | grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*/[0-9]*[a-zA-Z]*' | tail -n 1 || true)
  printf '%-22s %10s execs  %-36s %s\n' "$1" "${runs:-0}" "${cov:-}" "$status"
}

pids=()
for entry in "${targets[@]}"; do
  read -r target dict max_len <<<"$entry"
  fuzz_one "$target" "$dict" "$max_len" &
  pids+=($!)
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

echo "fuzzing, $seconds s per target:"
for entry in "${targets[@]}"; do
  read -r target _ <<<"$entry"
  summary "$target"
done
if ((failed)); then
  echo "findings: see build-fuzz/findings/*.txt" >&2
  exit 1
fi
