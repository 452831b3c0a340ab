#!/usr/bin/env bash
# Builds the INI fuzzer with clang, libFuzzer and the sanitizers in a build directory of its own
# and runs it on a copy of the committed corpus, for 60 seconds unless told otherwise.
#   tests/fuzz/run_fuzzer.sh [libFuzzer options, e.g. -runs=10000000 -max_total_time=0]
# Crash inputs are kept in the build directory (crash-*, leak-*, timeout-*).
set -euo pipefail
cd "$(dirname "$0")/../.."

dir=${VELKARO_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVELKARO_FUZZ=ON -DVELKARO_SANITIZE=ON >/dev/null
cmake --build "$dir" --target ini_fuzzer -j "$(nproc 2>/dev/null || echo 2)"

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp tests/fuzz/corpus/* "$corpus"/
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$dir/tests/fuzz/ini_fuzzer" -max_total_time=60 -print_final_stats=1 -artifact_prefix="$dir/" "$@" "$corpus"
