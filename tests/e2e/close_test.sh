#!/bin/bash
# Esc asks "ログアウトする？" in a box captioned "鯖にも事情ってもんが…": No (Esc) keeps
# the program going; Yes (Return) ends it with 0, the records written to the file.
. "$(dirname "$0")/lib.sh"
e2e_start
caption="鯖にも事情ってもんが…"

game_start
wait_title

wait_active KelmoraTyping || fail "the main window has no focus"
xdotool key Escape
wait_active "$caption" || fail "Esc brought no close confirmation"
screen_shot confirm >/dev/null
xdotool key Escape
gone_window "$caption" || fail "Esc (No) left the box up"
running "$game_pid" || fail "the program ended after No"
wait_until '[ "$(differing "$(shot after-no)" "$top" 60 330 520 30)" -eq 0 ]' ||
    fail "No changed the title"
[ -e "$record" ] && fail "the records were written although the close was refused"

wait_active KelmoraTyping || fail "the main window got no focus back"
xdotool key Escape
wait_active "$caption" || fail "the second Esc brought no box"
xdotool key Return
wait_exit "$game_pid" # the records are flushed to disk first
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after Yes"
[ -f "$record" ] || fail "no records file at $record"
grep -qx '\[myHiscore\]' "$record" || fail "no [myHiscore] section: $(cat "$record")"
grep -qx '0=[0-9]*' "$record" || fail "no high score key: $(cat "$record")"
grep -qx '1=[0-9]*' "$record" || fail "no best combo key: $(cat "$record")"
echo "closed with 0; records: $(tr '\n' ' ' <"$record")"
