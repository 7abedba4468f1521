#!/usr/bin/env bash
# ./play --windows: installs what the Windows build needs, cross-builds
# kelmora-typing.exe with the players' zip and installer into build-windows-release/
# (as tools/make-windows does) and starts the .exe under Wine in a prefix
# of the project's own (made once, kept in ~/.cache/kelmora-typing/wine; never the
# user's ~/.wine). The records file lands beside the .exe, as a portable copy keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake make
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools wixl
    wine wine64 fonts-wine fonts-ipafont-gothic fonts-ipafont-mincho
)
. ./tools/install-missing.sh
install_missing "${packages[@]}"

cmake --preset windows-release >/dev/null
cmake --build --preset windows-release -j "$(nproc)"

. ./tools/wine-prefix.sh
prefix=${XDG_CACHE_HOME:-$HOME/.cache}/kelmora-typing/wine
if [ ! -f "$prefix/.kelmora-ready" ]; then
    echo "Making the Wine prefix $prefix (once, about 10 s)"
    wine_prefix "$prefix"
    touch "$prefix/.kelmora-ready"
fi
export WINEPREFIX=$prefix
exec wine build-windows-release/kelmora-typing.exe
