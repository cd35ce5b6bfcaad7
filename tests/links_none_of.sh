#!/bin/sh
# Fails when the program holds any function or variable that the library defines: for a program
# that must not carry the library's code, however it comes to be linked.
#
#   links_none_of.sh PROGRAM LIBRARY
set -eu

if [ $# -ne 2 ]; then
    echo "usage: links_none_of.sh PROGRAM LIBRARY" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Strong text and data definitions only: inline functions and templates may be anywhere.
nm --defined-only "$2" 2>/dev/null | awk '$2 ~ /^[TDBR]$/ { print $3 }' | sort -u >"$work/library"
nm --defined-only "$1" | awk '{ print $3 }' | sort -u >"$work/program"
comm -12 "$work/library" "$work/program" >"$work/shared"
if [ -s "$work/shared" ]; then
    echo "$1 holds code of $2:" >&2
    c++filt <"$work/shared" >&2
    exit 1
fi
