#!/usr/bin/env bash
# Both programs in a real xterm with a light theme (black on white, xterm's own default) on an X
# server of their own: every cell of the 80x25 window in the programs' colours and none in the
# theme's white, the title bar light grey and the bottom right corner black.
#
#   xterm_light_test.sh BIN_DIR CELL_COLOURS MAP [PICTURE_DIR]
#
# PICTURE_DIR, when given, keeps what xterm showed as mazerun.png and mazepad.png.
set -euo pipefail

bin=$(cd "$1" && pwd)
cell_colours=$(realpath "$2")
map=$(realpath "$3")
pictures=${4:-}
scratch=$(mktemp -d)
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# The server picks a free display and names it once it is ready, however long a loaded machine
# keeps it; the deadline only stops a server that never gets there.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
deadline=$((SECONDS + 30))
until [ -s "$scratch/display" ]; do
    if [ $SECONDS -ge $deadline ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "xterm_light_test.sh: the X server never named its display" >&2
        exit 1
    fi
    sleep 0.1
done
DISPLAY=:$(cat "$scratch/display")
export DISPLAY LANG=C.UTF-8 LC_ALL=C.UTF-8
cp "$map" "$scratch/maze.txt"

# xterm's palette: colour 7 is gray90, colour 0 black; its theme's background is white.
LIGHT_GREY=e5e5e5
BLACK=000000
THEME=ffffff

# Runs the program in an xterm titled name and waits until two pictures of it a moment apart
# are the same and pass the checks. Fails, saying which cell is wrong, when none does within
# 40 seconds, however few pictures a loaded machine took by then.
shoot() {
    local name=$1
    shift
    (cd "$scratch" && exec xterm -title "$name" -geometry 80x25 -b 0 -fg black -bg white \
        -e "$@") &
    local terminal=$!
    local passed=no
    local deadline=$((SECONDS + 40))
    echo "no picture of the window was taken" >"$scratch/why"
    while [ $SECONDS -lt $deadline ]; do
        sleep 0.2
        xwd -silent -nobdrs -name "$name" -out "$scratch/$name.xwd" 2>/dev/null || continue
        if "$cell_colours" --png "$scratch/$name.png" --expect "2,1,$LIGHT_GREY" \
            --expect "80,25,$BLACK" --not "$THEME" "$scratch/$name.xwd" >"$scratch/why" &&
            cmp -s "$scratch/$name.xwd" "$scratch/$name.last"; then
            passed=yes
            break
        fi
        cp "$scratch/$name.xwd" "$scratch/$name.last"
    done
    kill "$terminal" 2>/dev/null || true
    wait "$terminal" 2>/dev/null || true
    if [ -n "$pictures" ]; then
        mkdir -p "$pictures"
        cp "$scratch/$name.png" "$pictures/"
    fi
    if [ "$passed" != yes ]; then
        echo "$name in a light xterm: $(cat "$scratch/why")" >&2
        return 1
    fi
    echo "$name in a light xterm: every cell in the program's colours"
}

status=0
shoot mazerun "$bin/mazerun" -d 0 -m maze.txt || status=1
shoot mazepad "$bin/mazepad" maze.txt || status=1
exit $status
