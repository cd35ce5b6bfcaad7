#!/usr/bin/env bash
# Runs everything that tries to break the programs: the fault and bad-input tests and the whole
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for the given
# time. Writes what was tried, with this run's figures, as a Markdown table to
# docs/RELIABILITY.md, to the README's Reliability section and to standard output. Fails when
# anything failed; the table is written anyway.
#
#   tests/reliability_report.sh [fuzz seconds per target, default 60]
set -uo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
report=$root/docs/RELIABILITY.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

"$root/tests/run_sanitized.sh" >"$work/suite.log" 2>&1 || failed=1
suite=$(grep -E '^[0-9]+% tests passed' "$work/suite.log" || echo "the build failed")

# The fault tests once more, from the sanitized build, for their case-by-case results.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for faults in solver_fault_tests editor_fault_tests random_keys_tests write_fault_tests \
    console_screen_tests; do
    "$root/build-asan/bin/$faults" >>"$work/faults.log" 2>&1 || failed=1
done

"$root/fuzz/run.sh" "$seconds" >"$work/fuzz.log" 2>&1 || failed=1

# One row per test suite: the cases tried and how many passed. A case is named by its parameter,
# and by its test too where the suite has several.
FaultRow() {
    local suite=$1 what=$2
    awk -v suite="$suite" -v what="$what" '
        /^\[ +(OK|FAILED|SKIPPED) +\] .*\([0-9]+ ms\)$/ {
            name = $0; sub(/^\[[^]]*\] /, "", name); sub(/ \(.*$/, "", name)
            if (index(name, suite ".") != 1) next
            rest = substr(name, length(suite) + 2)
            test = rest; sub(/\/.*$/, "", test)
            param = rest; if (!sub(/^[^\/]*\//, "", param)) param = ""
            if (!(test in seen)) { seen[test] = 1; tests++ }
            total++; testOf[total] = test; paramOf[total] = param
            if ($0 ~ /^\[ +OK/) passed++
            if ($0 ~ /SKIPPED/) { skipped++; skippedCase[total] = 1 }
        }
        END {
            for (i = 1; i <= total; i++) {
                label = paramOf[i] == "" ? testOf[i] : (tests > 1 ? testOf[i] "/" : "") paramOf[i]
                cases = cases (i > 1 ? ", " : "") label (i in skippedCase ? " (skipped)" : "")
            }
            result = (passed + 0) "/" (total + 0) " passed" (skipped ? ", " skipped " skipped" : "")
            printf "| %s | %s | %s |\n", what, cases, result
        }' "$work/faults.log"
}

{
    echo "# Reliability"
    echo
    echo "Produced by \`tests/reliability_report.sh $seconds\` on $(date -u +%Y-%m-%d)."
    echo "Every program run below is the real \`mazerun\` or \`mazepad\` on an 80x25 pseudo-terminal, built"
    echo "with AddressSanitizer and UndefinedBehaviorSanitizer, any report fatal."
    echo
    echo "| What is tried | Cases | Result |"
    echo "|---|---|---|"
    FaultRow "Signals/FatalSignal" \
        "mazerun: fatal signals at the key wait and mid-flood: cursor shown, colours reset, terminal modes as found"
    FaultRow "SolverFaults" \
        "mazerun: Ctrl+Z then fg under a shell; a resize to 60x20 and back: the screen as it was, and a key typed meanwhile dropped"
    FaultRow "Keys/TypedAhead" \
        "mazerun: keys typed while it draws: kept as typed, no line editing or flow control"
    FaultRow "Signals/EditorSignal" \
        "mazepad: fatal signals in the key loop and at a prompt: terminal as found, unsaved grid in its \".save\" file, none without edits"
    FaultRow "EditorFaults" \
        "mazepad: Ctrl+Z then fg under a shell, the marker included; a signal with keys from a pipe keeps the edits; keys typed while the window is too small (Space, F3 with a name, F2) dropped, nothing saved"
    FaultRow "Resizes/EditorTooSmall" "mazepad: a window below 80x25 and back: the message, then the screen as it was"
    FaultRow "Megabyte/RandomKeys" \
        "mazepad: a quarter megabyte of random bytes from a file (a megabyte in the normal build): exit at end of input, grid as a model of the key table makes it"
    FaultRow "RandomKeys" \
        "mazepad: a quarter megabyte of random bytes typed on the terminal (a megabyte in the normal build): after every piece of about 1 KB, the model's grid and marker"
    FaultRow "WriteFault" \
        "mazepad under \`ulimit -f 0\`: F2 says \"File too large\", the file, the grid and the directory as they were; a hang-up leaves no cut-short recovery file"
    FaultRow "WriteSignals/IgnoredSignal" "mazepad: SIGPIPE or SIGXFSZ from elsewhere: the editor goes on with its grid"
    FaultRow "Output/HeadlessWriteFault" \
        "mazerun's and mazegen's output into a pipe whose reader is gone: ended by SIGPIPE, nothing said; over the file-size limit: one line on standard error, exit status 1"
    FaultRow "EditorOutput/ScreenElsewhere" \
        "mazepad with standard output a pipe or a file: refused in one line, exit status 1, nothing written there"
    FaultRow "Load/UnloadableName" \
        "mazepad: F4 of a directory, a FIFO, an unreadable file: why on row 25, the old name kept, the other file untouched by F2"
    FaultRow "EditorFileFault" \
        "mazepad: a file changed on disk needs F2 twice in a row, F5 and F6 warn too; the recovery file in the state directory when beside the map fails, named at the next start and taken back; as a user, a read-only map asked about and kept read-only, a writable map in a folder one may not write saved in place"
    FaultRow "F5/SaveBeforeSolving" "mazepad: F5 or F6 whose save fails: no solver, the save's message stays on row 25"
    FaultRow "F5/EndedWhileSolving" \
        "mazepad: SIGTERM or SIGHUP while F5's solver runs: the solver ends too, the terminal as found"
    FaultRow "Markers/MarkerResult" \
        "mazerun: maps without a start or a target, or with several: the title and the result line say so"
    FaultRow "Files/BadMapContent" "Bad map contents: the maze its bytes give"
    FaultRow "Paths/NoMapFile" "Names of no readable map file: the prompt, then a good name works"
    FaultRow "Names/OddName" "Odd map names: shown with \"?\" for what cannot be shown"
    FaultRow "Names/LongName" "Map names of more than 255 bytes: a path as long as the system takes is solved, a name of more than 255 bytes in it refused with the system's reason"
    FaultRow "SolverNames" \
        "mazerun: a map name of wide (CJK) characters: on the title and the name row, cut to the columns there are, nothing scrolled"
    FaultRow "EditorNames" \
        "mazepad: a file name of wide (CJK) characters on the title and row 25, cut to the columns there are, nothing scrolled; a name with an escape sequence shown with \"?\" on standard error"
    FaultRow "Locales/MissingLocale" \
        "Both programs under a locale the machine lacks: walls as its name says (UTF-8 shades or the line-drawing set), the first of LC_ALL, LC_CTYPE, LANG set deciding"
    echo "| Whole test suite under ASan and UBSan (g++) | every test | $suite |"
    echo
    echo "| Fuzz target (libFuzzer, ASan, UBSan) | Seconds | Executions | Corpus | Result |"
    echo "|---|---|---|---|---|"
    awk 'NR > 1 && NF >= 5 { r = $5; for (i = 6; i <= NF; i++) r = r " " $i
                             printf "| %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, r }' \
        <(grep -A3 '^target ' "$work/fuzz.log")
} | tee "$report"

# The README shows the same table, between its two reliability markers.
readme=$root/README.md
awk -v report="$report" '
    /<!-- reliability begin -->/ { print; while ((getline line < report) > 0) if (line !~ /^# /) print line; skip = 1; next }
    /<!-- reliability end -->/ { skip = 0 }
    !skip' "$readme" >"$work/README.md" && cp "$work/README.md" "$readme"

if [ $failed != 0 ]; then
    echo "Something failed; the logs:" >&2
    cat "$work/suite.log" "$work/faults.log" "$work/fuzz.log" | grep -E 'FAILED|ERROR|error' >&2
fi
exit $failed
