#!/usr/bin/env bash
# Builds the programs and the tests (not the benchmarks, which no test runs) with AddressSanitizer
# and UndefinedBehaviorSanitizer in build-asan/ and runs the whole test suite there, with every
# sanitizer report fatal: a leak, an overflow or undefined behaviour in a test or in a program a
# test starts fails the run.
#
#   tests/run_sanitized.sh [extra ctest arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-asan
cmake -S "$root" -B "$build" -DMAZE_SANITIZE=ON -DMAZE_TESTS=ON -DMAZE_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
