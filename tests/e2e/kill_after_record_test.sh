#!/bin/bash
# A time over that beats the records stores them at once: the program killed
# (kill -9) right after that leaves the new records in the file, and the next
# start takes over the lock the killed copy left and shows them. The first copy's
# clock runs ten times fast (libfaketime), so its two minutes take about twelve
# seconds.
. "$(dirname "$0")/lib.sh"
e2e_start
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -r "$faketime_lib" ] || fail "libfaketime is not installed"

# Records that any game beats: a game without a key ends with 0 points, combo 0.
mkdir -p "$(dirname "$record")"
printf '[myHiscore]\n0=-5\n1=-5\n' >"$record"

# Rows 0 and 400..433 hold no text: they match the picture once a screen's painter
# (not the wipe) has drawn it.
painted() {
    local img=$1 ref=$2
    [ "$(differing_in "$img" "$ref" 0 0 634 1)" -eq 0 ] &&
        [ "$(differing_in "$img" "$ref" 0 400 634 34)" -eq 0 ]
}

LD_PRELOAD=$faketime_lib FAKETIME="+0 x10" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" game_start
first=$game_pid
wait_title
game=$(reference game)
hiscore=$(reference hiscore)
wait_active KelmoraTyping || fail "the main window has no focus"
xdotool key space
wait_until 'painted "$(shot records-before)" "$hiscore"' || fail "no records screen"
xdotool key Return # back to the title
wait_until '[ "$(differing "$(shot title-again)" "$top" 60 330 520 30)" -eq 0 ]' ||
    fail "no title after the records"
xdotool key Return # a game

# rcTimeOver (150,230)-(490,270): "TimeOver" in red over the play picture.
wait_until '[ "$(added_colour "$(shot time-over)" "$game" 150 230 340 40 255 0 0)" -ge 40 ]' ||
    fail "no time over"
stored() { grep -qx '0=0' "$record" && grep -qx '1=0' "$record"; }
wait_until stored || fail "the beaten records did not reach the file: $(tr '\n' ' ' <"$record")"
kill -9 "$first"
wait "$first" 2>/dev/null
forget_pid "$first"
[ "$(cat "$record")" = "$(printf '[myHiscore]\n0=0\n1=0')" ] ||
    fail "the file after the kill: $(tr '\n' ' ' <"$record")"

game_start
second=$game_pid
window=$(wait_window KelmoraTyping) || fail "no window after the kill"
sleep 0.5
xdotool search --name '^二重起動$' >/dev/null 2>&1 && fail "the stale lock was taken for a running copy"
locate_area "$window"
wait_until '[ "$(differing "$(shot restarted)" "$top" 60 330 520 30)" -eq 0 ]' ||
    fail "the restarted copy showed no title"
wait_active KelmoraTyping || fail "the restarted window has no focus"
xdotool key space
wait_until 'painted "$(shot records-after)" "$hiscore"' || fail "no records screen after the restart"
# rcHiScore (30,310)-(610,340) and rcBestCombo (30,350)-(610,380) now read 0, not
# -5; nothing else of the screen changed (the last game's lines read 0 in both).
after=$shots/records-after.png
before=$shots/records-before.png
changed=$(differing_in "$after" "$before" 30 310 580 70)
[ "$changed" -gt 0 ] || fail "the restarted copy shows the old records"
[ "$(differing "$after" "$before" 30 310 580 70)" -eq 0 ] ||
    fail "the records screen changed outside the records lines"

xdotool key Escape
wait_active "鯖にも事情ってもんが…" || fail "no close confirmation"
xdotool key Return
wait_exit "$second"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
echo "records 0 and 0 in the file after kill -9 at time over; restart took the lock and" \
    "showed them ($changed pixels of the records lines changed)"
