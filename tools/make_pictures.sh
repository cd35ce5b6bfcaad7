#!/bin/sh
# Regenerates the README's pictures, docs/mazerun.svg, docs/mazerun-large.svg,
# docs/mazerun-overview.svg, docs/mazepad.svg, docs/mazepad-help.svg and
# docs/mazepad-generated.svg, from the real programs' screens, and
# docs/mazerun-print.svg, the picture mazerun --svg prints. Uses the build directory given as $1
# (default build), configured already.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cmake --build "$build" --target mazerun mazepad screenshot
bin=$build/bin
mkdir -p "$root/docs"

# The solver's finished screen for the shipped maze, named as the README's commands name it.
"$bin/screenshot" -C "$root" -o "$root/docs/mazerun.svg" -w "shortest path" \
    -- "$bin/mazerun" -d 0 -m maps/stdmap.txt

# The same maze solved as mazerun --svg draws it for paper.
(cd "$root" && "$bin/mazerun" --svg maps/stdmap.txt) >"$root/docs/mazerun-print.svg"

# The editor on the same maze, its marker moved two cells right, four down and two right.
right=$(printf '\033[C')
down=$(printf '\033[B')
"$bin/screenshot" -C "$root" -o "$root/docs/mazepad.svg" -w "Mazeworth Editor" \
    -k "$right$right$down$down$down$down$right$right" -- "$bin/mazepad" maps/stdmap.txt

# The editor's help screen, F1 as xterm sends it.
"$bin/screenshot" -C "$root" -o "$root/docs/mazepad-help.svg" -w "Mazeworth Editor" \
    -k "$(printf '\033OP')" -w "any key returns" -- "$bin/mazepad" maps/stdmap.txt

# A maze Alt+G made, in an empty directory so that no file is read or left behind. The maze is
# a new one each time.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$bin/screenshot" -C "$scratch" -o "$root/docs/mazepad-generated.svg" -w "Mazeworth Editor" \
    -k "$(printf '\033g')" -w " X " -- "$bin/mazepad" generated.mzw
# A maze larger than the window, solved: the view at the target, then the overview of z.
"$bin/mazegen" -W 120 -H 90 -a kruskal -s 5 -l 10 -o "$scratch/large.maze" 2>/dev/null
"$bin/screenshot" -C "$scratch" -o "$root/docs/mazerun-large.svg" -w "shortest path" \
    -- "$bin/mazerun" -d 0 large.maze
"$bin/screenshot" -C "$scratch" -o "$root/docs/mazerun-overview.svg" -w "shortest path" \
    -k z -w "$(printf '\342\226\200')" -- "$bin/mazerun" -d 0 large.maze
echo "wrote the pictures in $root/docs"
