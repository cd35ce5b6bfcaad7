#!/bin/sh
# Fails when the object files given call each other in a circle: one refers to a function or
# variable another defines, and that one, through others or not, back to the first. Only strong
# definitions count, so that inline functions and templates compiled into several objects make
# no calls between them.
#
#   call_circles.sh OBJECT...
set -eu

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ $# -lt 2 ]; then
    echo "usage: call_circles.sh OBJECT..." >&2
    exit 2
fi

: > "$work/defined"
for object in "$@"; do
    nm --defined-only "$object" > "$work/symbols"
    awk -v name="$(basename "$object" .o)" '$2 ~ /^[TDBR]$/ { print $3, name }' \
        "$work/symbols" >> "$work/defined"
done
sort -k1,1 "$work/defined" > "$work/definers"

: > "$work/calls"
for object in "$@"; do
    nm --undefined-only "$object" > "$work/symbols"
    awk '{ print $2 }' "$work/symbols" | sort -u | join - "$work/definers" |
        awk -v name="$(basename "$object" .o)" '{ print name, $2 }' >> "$work/calls"
done

if ! tsort < "$work/calls" > /dev/null 2> "$work/loops"; then
    echo "call_circles.sh: objects that call each other in a circle:" >&2
    sed -e 's/^tsort: -: input contains a loop:$/  circle:/' -e 's/^tsort: /    /' \
        "$work/loops" >&2
    exit 1
fi
