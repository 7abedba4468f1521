#!/bin/bash
# tools/install puts the program and its files under a prefix, and --uninstall
# takes exactly those away again, leaving nothing of ours behind.
#   install_script_test.sh SOURCE_DIR BUILD_DIR
set -u
source=$1 build=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
mkdir -p "$prefix/share/applications"
touch "$prefix/share/applications/other.desktop" # someone else's, to be left alone

"$source/tools/install" --build "$build" --prefix "$prefix" || fail "install failed"
[ -x "$prefix/bin/kelmora-typing" ] || fail "no program installed"
list=$build/installed-$(echo "$prefix" | tr '/' '_').txt
grep -qx "$prefix/share/metainfo/io.github.kelmora.KelmoraTyping.metainfo.xml" "$list" ||
    fail "the metadata is not in the list of installed files"
while read -r file || [ -n "$file" ]; do
    [ -f "$file" ] || fail "listed but not installed: $file"
done <"$list"
installed=$(wc -l <"$list")
"$source/tools/install" --build "$build" --prefix "$prefix" --uninstall || fail "uninstall failed"
left=$(find "$prefix" -type f)
[ "$left" = "$prefix/share/applications/other.desktop" ] || fail "left behind: $left"
[ -d "$prefix/share/doc" ] && fail "the doc folder was left"
echo "installed $installed files, removed them all; the other package's file stays"
