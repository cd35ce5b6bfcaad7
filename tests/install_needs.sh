#!/usr/bin/env bash
# Installs the Debian packages that building and running every test needs, those that are
# missing only: through apt-get when run as root, through sudo where there is one. Otherwise it
# prints the apt-get line to run as root and fails.
set -euo pipefail

NEEDS=(g++ cmake clang-14 libclang-rt-14-dev libgtest-dev libvterm-dev libbenchmark-dev libncurses-dev
       tmux screen xvfb xterm x11-apps dpkg-dev file lintian librsvg2-bin libpng-dev asciinema)
missing=()
for package in "${NEEDS[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" = 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "The tests need Debian packages that are not installed; as root, run:" >&2
    echo "    apt-get install ${missing[*]}" >&2
    exit 1
fi
echo "Installing what the tests need: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
