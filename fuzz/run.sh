#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs them side by side, each for a bounded time on a copy of its seed corpus,
# so the committed seeds stay small. Prints the executions per target; fails if any target
# crashes, leaving the input that did it in build-fuzz/crashes/.
#
#   fuzz/run.sh [seconds per target, default 60]
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
targets=(map_file_fuzz keys_fuzz console_fuzz)
declare -A dictionary=([map_file_fuzz]=map.dict [keys_fuzz]=keys.dict [console_fuzz]=keys.dict)
declare -A longest=([map_file_fuzz]=8192 [keys_fuzz]=256 [console_fuzz]=4096)

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DMAZE_FUZZ=ON \
    -DMAZE_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}" >/dev/null

rm -rf "$build/corpus" "$build/crashes"
mkdir -p "$build/crashes"
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    cp "$root/fuzz/corpus/$target/"* "$build/corpus/$target/"
    # The console target must never touch the terminal the script runs in. Under set -e a target
    # that fails would end the subshell before its status is written, so it is caught here.
    rm -f "$build/$target.status"
    (status=0
     "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -dict="$root/fuzz/${dictionary[$target]}" -max_len="${longest[$target]}" \
        -artifact_prefix="$build/crashes/$target-" "$build/corpus/$target" \
        </dev/null >"$build/$target.log" 2>&1 || status=$?
     echo $status >"$build/$target.status") &
done
wait

failed=0
printf '%-16s %8s %14s %10s  %s\n' target seconds executions corpus result
for target in "${targets[@]}"; do
    status=$(cat "$build/$target.status")
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log")
    corpus=$(find "$build/corpus/$target" -type f | wc -l)
    result=passed
    if [ "$status" != 0 ]; then
        result="FAILED (status $status, see $build/$target.log)"
        failed=1
    fi
    printf '%-16s %8s %14s %10s  %s\n' "$target" "$seconds" "${executions:-?}" "$corpus" "$result"
done
exit $failed
