#!/usr/bin/env bash
# Every test: the suite in the normal build, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target for a bounded time (default 60 s).
#
#   tests/run_all.sh [fuzz seconds per target]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure -j"$(nproc)"
tests/run_sanitized.sh
fuzz/run.sh "${1:-60}"
