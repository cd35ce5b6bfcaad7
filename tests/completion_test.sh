#!/usr/bin/env bash
# The bash completions of both programs, sourced into this shell and asked for the words a user
# would get at a Tab, in a directory of maps.
set -uo pipefail
completion=$(cd "$(dirname "$0")/../completion" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir maps
touch maze.txt "a b.mzw" maps/open.txt maps/spiral.txt
source "$completion/mazerun"
source "$completion/mazepad"
source "$completion/mazegen"
passed=0
failed=0

# Check "command line up to the cursor" "expected words, one a line, sorted"
Check() {
    local line=$1 expected=$2 got
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    "_${COMP_WORDS[0]}"
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | sed '/^$/d')
    if [ "$got" = "$expected" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAILED "%s": expected\n%s\ngot\n%s\n' "$line" "$expected" "$got"
    fi
}

Check "mazerun " "a b.mzw
maps
maze.txt"
Check "mazerun ma" "maps
maze.txt"
Check "mazerun maps/s" "maps/spiral.txt"
# A place after --from or --to is no map's name, and none is offered for it.
Check "mazerun --from 1,1 --to 3,1 ma" "maps
maze.txt"
Check "mazerun --from " ""
Check "mazerun -" "--algorithm
--cast
--compare
--directions
--help
--no-path
--stats
--svg
--version
-a
-d
-h
-m"
Check "mazerun --v" "--version"
Check "mazerun -m " "a b.mzw
maps
maze.txt"
Check "mazerun -d 10 -m maps/o" "maps/open.txt"
Check "mazerun -d " ""
Check "mazerun -d 10 " "a b.mzw
maps
maze.txt"
Check "mazerun -d 10 -" "--algorithm
--cast
--compare
--directions
--help
--no-path
--stats
--svg
--version
-a
-h
-m"
Check "mazerun maze.txt " "--algorithm
--cast
--compare
--directions
--help
--no-path
--stats
--svg
--version
-a
-d
-h"
Check "mazerun maze.txt ma" ""
Check "mazerun -m maze.txt -" "--algorithm
--cast
--compare
--directions
--help
--no-path
--stats
--svg
--version
-a
-d
-h"
Check "mazerun -m maze.txt -d 5 " "--algorithm
--cast
--compare
--directions
--help
--no-path
--stats
--svg
--version
-a
-h"
Check "mazerun --svg maze.txt --" "--algorithm
--help
--no-path
--version"
Check "mazerun --no-path --" "--algorithm
--cast
--compare
--directions
--help
--stats
--svg
--version"
Check "mazerun --directions -d 5 --" "--algorithm
--help
--version"
Check "mazerun --cast " "a b.mzw
maps
maze.txt"
Check "mazerun maze.txt --cast ma" "maps
maze.txt"
Check "mazerun --cast =" "a b.mzw
maps
maze.txt"
Check "mazerun --cast = run.cast --" "--algorithm
--help
--version"
Check "mazerun --cast run.cast " "a b.mzw
maps
maze.txt"
Check "mazerun --cast=run.cast " "a b.mzw
maps
maze.txt"
Check "mazerun -- -" ""
Check "mazerun -d 5 -- " "a b.mzw
maps
maze.txt"
Check "mazerun -- maze.txt " ""
Check "mazerun -a " "astar
bfs
bidir
dfs
greedy
wall"
Check "mazerun maze.txt --algorithm b" "bfs
bidir"
Check "mazerun --algorithm = g" "greedy"
Check "mazerun --algorithm =" "astar
bfs
bidir
dfs
greedy
wall"
Check "mazerun -a wall maze.txt -" "--cast
--directions
--help
--no-path
--svg
--version
-d
-h"
Check "mazerun --algorithm = dfs -" "--cast
--directions
--help
--no-path
--svg
--version
-d
-h
-m"
Check "mazerun --compare -" "--help
--version
-d
-h
-m"
Check "mazerun --stats maze.txt m" "maps
maze.txt"
Check "mazerun --stats maze.txt -" "--help
--version
-d
-h
-m"
Check "mazerun --directions maze.txt m" "maps
maze.txt"
Check "mazerun --svg -a dfs -" "--help
--no-path
--version
-d
-h
-m"
Check "mazepad " "a b.mzw
maps
maze.txt"
Check "mazepad maps/" "maps/open.txt
maps/spiral.txt"
Check "mazepad -" "--height
--help
--version
--width
-H
-W
-h"
Check "mazepad maze.txt " ""
Check "mazepad maze.txt -" "--height
--help
--version
--width
-H
-W
-h"
# A size is a number, never a file; the file's name may follow it.
Check "mazepad -W " ""
Check "mazepad --height " ""
Check "mazepad -W 40 -H 30 " "a b.mzw
maps
maze.txt"
Check "mazepad -W 40 maze.txt " ""
Check "mazepad --from 1,1 ma" "maps
maze.txt"
Check "mazepad --width = 40 ma" "maps
maze.txt"
Check "mazepad -- " "a b.mzw
maps
maze.txt"
Check "mazepad -- maze.txt -" ""

Check "mazegen --a" "--algorithm"
Check "mazegen -s 5 --" "--algorithm
--height
--help
--loops
--output
--seed
--version
--width"
Check "mazegen --w" "--width"
Check "mazegen -" "--algorithm
--height
--help
--loops
--output
--seed
--version
--width
-H
-W
-a
-h
-l
-o
-s"
Check "mazegen -a " "aldous-broder
backtracker
binary-tree
division
eller
growing-tree
hunt-and-kill
kruskal
prim
sidewinder
wilson"
Check "mazegen -s 1 --algorithm h" "hunt-and-kill"
Check "mazegen --algorithm = g" "growing-tree"
Check "mazegen --algorithm =" "aldous-broder
backtracker
binary-tree
division
eller
growing-tree
hunt-and-kill
kruskal
prim
sidewinder
wilson"
Check "mazegen -s " ""
Check "mazegen --loops " ""
Check "mazegen -W " ""
Check "mazegen --height = " ""
Check "mazegen -W 64 -H 33 -a " "aldous-broder
backtracker
binary-tree
division
eller
growing-tree
hunt-and-kill
kruskal
prim
sidewinder
wilson"
Check "mazegen -o maps/s" "maps/spiral.txt"
Check "mazegen --output = ma" "maps
maze.txt"

for program in mazerun mazepad mazegen; do
    if [ "$(complete -p $program)" = "complete -o filenames -F _$program $program" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $program's completion is registered as: $(complete -p $program)"
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
