#!/bin/bash
# The players' .exe: stripped, no bigger than 1.5 MB beside its three pictures (kept
# as 24-bit bitmaps), importing only Windows' own DLLs, a GUI program with the
# resources the game loads by name.
set -u
exe=$1
repo=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null || fail "$objdump is not installed"
[ -f "$exe" ] || fail "no program at $exe"

pictures=$(cat "$repo"/res/top.bmp "$repo"/res/game.bmp "$repo"/res/hiscore.bmp | wc -c)
rest=$(($(stat -c %s "$exe") - pictures))
[ "$rest" -lt 1572864 ] || fail "the .exe without its pictures takes $rest bytes"

headers=$("$objdump" -p "$exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a Windows GUI program"
"$objdump" -h "$exe" | grep -q '\.debug' && fail "the .exe is not stripped"
dlls=$(awk '/DLL Name:/ {print toupper($3)}' <<<"$headers" | sort -u)
[ -n "$dlls" ] || fail "no imports found"
for dll in $dlls; do
    case $dll in
    KERNEL32.DLL | USER32.DLL | GDI32.DLL | MSVCRT.DLL | WINMM.DLL | IMM32.DLL | SHELL32.DLL | \
        OLE32.DLL | ADVAPI32.DLL) ;;
    *) fail "imports $dll, which Windows does not ship" ;;
    esac
done

# Named resources: the icon group, the three bitmaps, the version and the manifest.
strings -n 3 -e l "$exe" | grep -qx MYICON || fail "no MYICON resource"
for name in TOP GAME HISCORE; do
    strings -n 3 -e l "$exe" | grep -qx "$name" || fail "no $name bitmap"
done
strings -n 3 -e l "$exe" | grep -q 'KelmoraTyping' || fail "no version block"
grep -qa 'requestedExecutionLevel level="asInvoker"' "$exe" || fail "no asInvoker manifest"
echo "$rest bytes beside $pictures of pictures; imports $(tr '\n' ' ' <<<"$dlls")"
