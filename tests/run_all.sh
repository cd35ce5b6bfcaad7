#!/usr/bin/env bash
# Every test, on a Debian 12 machine: first installs whatever the tests lack, then
#  - the suite in the normal build (build/);
#  - the programs alone, as a machine without the test libraries builds them, here with
#    clang and every warning an error (build-bare/), installed into a scratch prefix with their
#    manual pages and completions, and mazerun run from a directory without maps, on the shipped
#    maze and on one that mazegen made;
#  - the Debian package as the README's Install section makes it, checked by lintian
#    (build-release/);
#  - the suite again under AddressSanitizer and UndefinedBehaviorSanitizer;
#  - each fuzz target for a bounded time.
#
#   tests/run_all.sh [fuzz seconds per target, default 60]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

Step() {
    printf '\n== %s (at %dm%02ds)\n' "$*" $((SECONDS / 60)) $((SECONDS % 60))
}

Fail() {
    echo "tests/run_all.sh: $*" >&2
    exit 1
}

Step "What the tests need"
tests/install_needs.sh

Step "The suite"
cmake -S . -B build -DMAZE_TESTS=ON -DMAZE_BENCH=ON
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

Step "The programs alone: clang, -Werror, the test libraries hidden"
bare=build-bare
hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Vterm=ON
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_Curses=ON)
left_out="Left out: tests and pictures, benchmarks (not found); to build them: apt-get install"
left_out+=" libgtest-dev libvterm-dev libbenchmark-dev libncurses-dev"
mkdir -p $bare
cmake -S . -B $bare -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS=-Werror \
    -DCMAKE_INSTALL_PREFIX="$root/$bare/prefix" -DMAZE_TESTS=AUTO -DMAZE_BENCH=AUTO \
    "${hidden[@]}" >$bare/configure.log
grep -qxF -- "-- $left_out" $bare/configure.log ||
    Fail "configure did not say what it left out; see $bare/configure.log"
cmake --build $bare --parallel "$jobs"
if cmake -S . -B $bare/insisted -DMAZE_TESTS=ON "${hidden[@]}" >$bare/insisted.log 2>&1; then
    Fail "-DMAZE_TESTS=ON configured without the test libraries"
fi
grep -qxF -- "   $left_out" $bare/insisted.log ||
    Fail "-DMAZE_TESTS=ON failed without saying what to install; see $bare/insisted.log"
rm -rf $bare/prefix
cmake --install $bare >/dev/null
for program in mazerun mazepad mazegen; do
    for file in bin/$program share/bash-completion/completions/$program \
        share/man/man1/$program.1.gz; do
        [ -f "$bare/prefix/$file" ] || Fail "cmake --install did not install $file"
    done
done
elsewhere=$(mktemp -d)
(cd "$elsewhere" && "$root/$bare/prefix/bin/mazerun" </dev/null) >$bare/solved.txt
[ "$(tail -n 1 $bare/solved.txt)" = "shortest path 82 steps, 316 cells reached" ] ||
    Fail "the installed mazerun did not solve the installed maze; see $bare/solved.txt"
# A perfect maze: a path from corner to corner, and every free cell but the target reached.
(cd "$elsewhere" && "$root/$bare/prefix/bin/mazegen" -a wilson -s 1 -o generated.txt &&
    "$root/$bare/prefix/bin/mazerun" generated.txt </dev/null) >$bare/generated.txt
rm -r "$elsewhere"
grep -qx "shortest path [0-9]* steps, 322 cells reached" $bare/generated.txt ||
    Fail "the installed mazegen made no maze that mazerun solves; see $bare/generated.txt"
echo "mazerun, mazepad and mazegen built and installed; mazerun solved the shipped maze and one"
echo "that mazegen made, elsewhere"

Step "The Debian package, checked by lintian"
deb=build-release
cmake -S . -B $deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DMAZE_TESTS=OFF \
    -DMAZE_BENCH=OFF >/dev/null
cmake --build $deb --parallel "$jobs"
rm -f $deb/mazeworth_*.deb
(cd $deb && cpack -G DEB)
lintian --fail-on error,warning $deb/mazeworth_*.deb
echo "lintian: no errors, no warnings"

Step "The suite under AddressSanitizer and UndefinedBehaviorSanitizer"
tests/run_sanitized.sh

Step "The fuzz targets"
fuzz/run.sh "${1:-60}"
Step "Done"
