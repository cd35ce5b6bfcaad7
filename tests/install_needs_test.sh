#!/usr/bin/env bash
# tests/install_needs.sh against stand-ins for dpkg-query, id, apt-get and sudo: as root it
# installs what is missing, as another user through sudo where there is one, and otherwise it
# prints the apt-get line and fails; with nothing missing it does nothing.
set -uo pipefail
script=$(cd "$(dirname "$0")" && pwd)/install_needs.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# Installed is everything the script asks about but the packages in $work/missing.
MakeStandIns() {  # with_sudo user_id
    rm -rf "$work/bin" "$work/calls"
    mkdir "$work/bin"
    ln -s "$(command -v grep)" "$(command -v env)" "$work/bin/"
    printf '#!%s\ngrep -qxF "$3" %s/missing || echo "install ok installed"\n' \
        "$BASH" "$work" >"$work/bin/dpkg-query"
    printf '#!%s\necho %s\n' "$BASH" "$2" >"$work/bin/id"
    printf '#!%s\necho "apt-get $*" >>%s/calls\n' "$BASH" "$work" >"$work/bin/apt-get"
    if [ "$1" = yes ]; then
        printf '#!%s\necho sudo >>%s/calls\nexec "$@"\n' "$BASH" "$work" >"$work/bin/sudo"
    fi
    chmod +x "$work"/bin/*
}

Check() {  # name with_sudo user_id missing status calls stderr
    local name=$1 status out err calls
    printf '%s\n' $4 >"$work/missing"
    MakeStandIns "$2" "$3"
    out=$(PATH=$work/bin "$BASH" "$script" 2>"$work/err")
    status=$?
    err=$(cat "$work/err")
    calls=$(cat "$work/calls" 2>/dev/null)
    if [ "$status" = "$5" ] && [ "$calls" = "$6" ] && [ "$err" = "$7" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAILED %s: status %s, calls:\n%s\nstderr:\n%s\nstdout:\n%s\n' \
            "$name" "$status" "$calls" "$err" "$out"
    fi
}

Check AsRoot no 0 "tmux lintian" 0 "apt-get update -qq
apt-get install -y -qq tmux lintian" ""
Check ThroughSudo yes 1000 "tmux" 0 "sudo
apt-get update -qq
sudo
apt-get install -y -qq tmux" ""
Check NeitherRootNorSudo no 1000 "libgtest-dev tmux" 1 "" \
    "The tests need Debian packages that are not installed; as root, run:
    apt-get install libgtest-dev tmux"
Check NothingMissing no 1000 "" 0 "" ""

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
