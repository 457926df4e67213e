#!/usr/bin/env bash
# Builds everything and runs every test: first an optimised build in build/,
# then an AddressSanitizer + UndefinedBehaviorSanitizer build in
# build-sanitize/, where any sanitizer report fails the test, then a short
# fuzzing run of every fuzz target (scripts/fuzz.sh, 20 s each, as many at a
# time as there are cores), where any finding fails the test.
#   scripts/test.sh             both builds, then the fuzz targets
#   scripts/test.sh --release   the optimised build only
#   scripts/test.sh --sanitize  the sanitizer build only
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

# run_build DIR CMAKE_FLAGS...: configure, build and test one build folder.
run_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
}
release() { run_build build -DCMAKE_BUILD_TYPE=Release; }
sanitize() { run_build build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON; }

case "${1:-}" in
  "") release; sanitize; bash scripts/fuzz.sh 20 "$(nproc)" ;;
  --release) release ;;
  --sanitize) sanitize ;;
  *) echo "usage: scripts/test.sh [--release | --sanitize]" >&2; exit 2 ;;
esac
