#!/bin/sh
# The Windows INI code under Wine, given a Unix symbolic link that leads nowhere
# (Wine shows it as no file at all): the write must fail and leave the link.
# Arguments: the Wine command, the INI tests' .exe.
set -e
wine=$1
tests=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
ln -s "$dir/gone/myscore.ini" "$dir/myscore.ini"
out=$(KELMORA_DANGLING_LINK="$dir/myscore.ini" "$wine" "$tests" \
    --gtest_filter=IniWrite.ADanglingSymbolicLinkIsNeverReplaced 2>&1) || {
    echo "$out"
    exit 1
}
echo "$out"
echo "$out" | grep -q '^\[       OK \]' || { echo "the test did not run"; exit 1; }
[ -L "$dir/myscore.ini" ] || { echo "the link was replaced"; exit 1; }
[ ! -e "$dir/gone" ] || { echo "the link's folder was made"; exit 1; }
echo "the link is left as it was"
