#!/bin/bash
# The players' zip and installer beside the .exe: the zip holds one folder with the
# very .exe, the read-me, the licence and the notices, texts in CR LF; the notices
# cover the libraries built into the .exe. The installer installs the same files for
# the user alone (no ALLUSERS, no elevation asked) with a Start menu shortcut.
# Arguments: the .exe and the .msi (its check skipped without one).
set -u
exe=$1 msi=${2:-}
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in unzip msiinfo; do command -v "$tool" >/dev/null || fail "$tool is not installed"; done
zip=$(ls "$(dirname "$exe")"/KelmoraTyping-*-windows.zip 2>/dev/null | head -n1)
[ -f "$zip" ] || fail "no players' zip beside $exe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

unzip -q "$zip" -d "$work" || fail "cannot unzip $zip"
files="kelmora-typing.exe LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt"
[ "$(ls "$work")" = KelmoraTyping ] || fail "the zip holds $(ls "$work"), not one folder"
[ "$(ls "$work/KelmoraTyping" | sort | tr '\n' ' ')" = "$(tr ' ' '\n' <<<"$files" | sort | tr '\n' ' ')" ] ||
    fail "the zip's folder holds $(ls "$work/KelmoraTyping")"
cmp -s "$exe" "$work/KelmoraTyping/kelmora-typing.exe" || fail "the zip's .exe is not the one built"
for text in LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt; do
    lines=$(wc -l <"$work/KelmoraTyping/$text")
    [ "$(grep -c $'\r$' "$work/KelmoraTyping/$text")" -eq "$lines" ] || fail "$text is not all CR LF"
done
notices=$work/KelmoraTyping/THIRD-PARTY-NOTICES.txt
for name in winpthreads mingw-w64-crt "Runtime Library Exception" "Permission is hereby granted"; do
    grep -q "$name" "$notices" || fail "the notices do not cover $name"
done
strings "$exe" | grep -qi pthread || echo "note: the .exe shows no sign of winpthreads"

if [ -z "$msi" ] || [ ! -f "$msi" ]; then
    echo "zip: $(stat -c %s "$zip") bytes, $files; no installer to check"
    exit 0
fi
property=$(msiinfo export "$msi" Property)
grep -q '^ALLUSERS' <<<"$property" && fail "the installer installs for all users"
msiinfo suminfo "$msi" | grep -q '^Source: 10 ' || fail "the installer asks for elevation or is not compressed"
installed=$(msiinfo export "$msi" File | awk -F'\t' 'NR > 3 {print $3 " " $4}' | sort)
expected=$(cd "$work/KelmoraTyping" && for f in $files; do echo "$f $(stat -c %s "$f")"; done | sort)
[ "$installed" = "$expected" ] || fail "the installer's files: $installed"
msiinfo export "$msi" Shortcut | grep -q $'^GameShortcut\tProgramMenuFolder\tKelmoraTyping\t.*KelmoraTyping.ico' ||
    fail "no Start menu shortcut with the icon"
echo "zip: $(stat -c %s "$zip") bytes; msi: $(stat -c %s "$msi") bytes; both: $files"
