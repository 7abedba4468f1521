#!/bin/bash
# The players' installer under Wine, as a user without administrator rights runs it:
# msiexec /i quietly puts the game, its read-me, licence and notices in
# %LOCALAPPDATA%\Programs\KelmoraTyping, a Start menu shortcut with the icon, and an
# entry in the list of installed programs. The shortcut starts the installed game,
# which keeps its records in %APPDATA%\KelmoraTyping (not beside itself); msiexec /x
# removes every installed file, the shortcut and the entry, and leaves the records.
# Arguments: the .exe (unused) and the .msi; skipped (77) without an .msi.
. "$(dirname "$0")/lib.sh"
msi=${2:-}
[ -f "$msi" ] || { echo "SKIP: no installer (wixl is not installed)"; exit 77; }
wine_start

profile=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData 2>/dev/null | grep -v /Public/ | head -n1)
[ -n "$profile" ] || fail "the prefix has no user's AppData folder"
installed=$profile/Local/Programs/KelmoraTyping
shortcut="$profile/Roaming/Microsoft/Windows/Start Menu/Programs/KelmoraTyping.lnk"
records=$profile/Roaming/KelmoraTyping/myscore.ini
files="kelmora-typing.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt"
listed() { wine uninstaller --list 2>/dev/null | tr -d '\r' | grep -c '|KelmoraTyping$'; }

# Whatever happens, the prefix (shared with the other tests) is left without it.
uninstall() { wine msiexec /x "$(winepath -w "$msi")" /qn >/dev/null 2>&1; cleanup; }
at_exit uninstall
winmsi=$(winepath -w "$msi")
[ -n "$winmsi" ] || fail "winepath gave no Windows path for $msi"
# msi_run ACTION LOG: the package installed (/i) or removed (/x) quietly, its steps
# logged to $work/LOG, whose end a failure shows.
msi_run() {
    local status=0
    (cd "$work" && wine msiexec "$1" "$winmsi" /qn /l*v "$2") || status=$?
    [ "$status" -eq 0 ] ||
        fail "msiexec $1 $winmsi failed with $status; the packages kept:" \
            "$(ls "$WINEPREFIX/drive_c/windows/Installer" 2>&1); its log ends:" \
            "$(tr -d '\r\0' <"$work/$2" 2>/dev/null | tail -n 12)"
}

mkdir -p "$(dirname "$records")"
printf '[myHiscore]\r\n0=4242\r\n1=42\r\n' >"$records"
msi_run /i install.log
size=$(du -sb "$installed" | cut -f1)
for file in $files; do
    [ -s "$installed/$file" ] || fail "no $file in $installed"
done
[ "$(ls "$installed" | wc -l)" -eq 4 ] || fail "the install folder holds $(ls "$installed")"
[ -f "$shortcut" ] || fail "no Start menu shortcut"
icons=$(ls "$profile"/Roaming/Microsoft/Installer/*/KelmoraTyping.ico 2>/dev/null | wc -l)
[ "$icons" -eq 1 ] || fail "the shortcut's icon was not installed"
[ "$(listed)" -eq 1 ] || fail "not in the list of installed programs"

# The shortcut, as the Start menu opens it: the installed game, records from AppData.
wine start /unix "$shortcut" >>"$work/game.log" 2>&1
wait_title "the shortcut started no game"
keys Escape
wait_window "鯖にも事情ってもんが…" >/dev/null || fail "Esc brought no close confirmation"
keys Return
gone_window KelmoraTyping || fail "the installed game did not end"
wineserver -w
[ "$(ls "$installed" | wc -l)" -eq 4 ] || fail "the game wrote beside itself: $(ls "$installed")"
grep -q '^0=4242' <(tr -d '\r' <"$records") || fail "the records in AppData are gone: $(cat "$records")"

msi_run /x uninstall.log
[ -e "$installed" ] && fail "left after uninstalling: $(ls -A "$installed")"
[ -e "$shortcut" ] && fail "the shortcut is left after uninstalling"
[ "$(listed)" -eq 0 ] || fail "still in the list of installed programs"
grep -q '^0=4242' <(tr -d '\r' <"$records") || fail "uninstalling took the records"
rm -f "$records"
echo "installed $size bytes ($files); the shortcut started it; uninstalled, records kept"
