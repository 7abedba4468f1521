#!/bin/bash
# Where the records live under Wine: with the .exe's folder made unwritable (even
# for root: the immutable attribute), the close writes
# %APPDATA%\KelmoraTyping\myscore.ini and leaves nothing beside the .exe; a start
# after it reads the records from there. Skipped (77) where the attribute cannot be set.
. "$(dirname "$0")/lib.sh"
wine_start

appdata=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming 2>/dev/null | head -n1)
[ -n "$appdata" ] || fail "the prefix has no AppData\\Roaming folder"
moved=$appdata/KelmoraTyping/myscore.ini
rm -f "$moved"
chattr +i "$app" 2>/dev/null || { echo "SKIP: cannot make $app immutable"; exit 77; }
unlock() { chattr -i "$app" 2>/dev/null; cleanup; }
at_exit unlock
touch "$app/probe" 2>/dev/null && fail "the immutable folder can still be written"

game_start
window=$(wait_window KelmoraTyping) || fail "no main window"
esc_yes
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after Esc and Yes"
[ -f "$moved" ] || fail "no records in $moved"
grep -q '^\[myHiscore\]' "$moved" || fail "$moved has no myHiscore section"
[ "$(ls -A "$app")" = kelmora-typing.exe ] || fail "the .exe's folder holds $(ls -A "$app")"

# A high score put there is what the next start shows on the records screen (Space).
printf '[myHiscore]\r\n0=4242\r\n1=42\r\n' >"$moved"
game_start
wait_title "no main window at the second start"
gold=$(records_gold records) || fail "the records screen did not come"
[ "$gold" -ge 40 ] || fail "the records screen shows no high score"
esc_yes
grep -q '^0=4242' <(tr -d '\r' <"$moved") || fail "the records were not read back: $(cat "$moved")"
echo "records in AppData ($gold gold pixels of the high score line)"
