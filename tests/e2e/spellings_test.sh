#!/bin/bash
# Every romaji spelling: the player switches the setting on in the ゲーム menu (its
# item then shows a check mark), plays a game typed in Hepburn (SHI, CHI, TSU, FU,
# SHA, a single N...) without one red "MISS!", sees the records screen, and after a
# restart finds the item still checked. The calendar second is fixed (so the phrases
# are known) and the clock runs ten times fast (libfaketime): the game takes 12 s.
. "$(dirname "$0")/lib.sh"
e2e_start
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -r "$faketime_lib" ] || fail "libfaketime is not installed"
seed=1700000035 # its phrases hold SHI, TSU and a single N before K

# The ゲーム drop-down opened with Alt+G, shot: its items below the bar.
drop_down() { # NAME
    xdotool key alt+g
    sleep 0.5
    screen_shot "$1"
}
# A click outside the window closes the drop-down (Esc would leave the bar
# highlighted, and the next Return open it again); the window gets the keys back.
close_drop_down() {
    xdotool mousemove 5 5 click 1
    sleep 0.3
    xdotool windowactivate "$window" 2>/dev/null
    wait_active KelmoraTyping || fail "the main window did not get the focus back"
}
# The check mark's column, left of the item's text, in the shot of a drop-down.
mark_area() { # SHOT OUT
    convert "$1" -crop 30x200+"$((area_x - 3))"+"$((area_y - area_menu))" +repage "$2"
}

LD_PRELOAD="$KELMORA_FIXED_TIME:$faketime_lib" KELMORA_BENCH_TIME=$seed FAKETIME="+0 x10" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" game_start
first=$game_pid
wait_title
game=$(reference game)
hiscore=$(reference hiscore)
area_menu=$(($(xwininfo -id "$window" | awk '/Height:/ {print $2}') - area_h))
wait_active KelmoraTyping || fail "the main window has no focus"

unchecked=$(drop_down menu-off)
xdotool key r # the item's mnemonic: chosen, the drop-down closes
wait_until 'grep -qx "anyRomajiSpelling=1" "$record" 2>/dev/null' ||
    fail "the setting did not reach the file: $(tr '\n' ' ' <"$record" 2>/dev/null)"
grep -q '^\[myHiscore\]' "$record" && fail "switching the setting wrote records"
checked=$(drop_down menu-on)
close_drop_down
mark_area "$unchecked" "$work/mark-off.png"
mark_area "$checked" "$work/mark-on.png"
[ "$(differing "$work/mark-on.png" "$work/mark-off.png")" -gt 10 ] ||
    fail "the item shows no check mark once chosen"

xdotool key Return
wait_until '[ "$(added_colour "$(shot playing)" "$game" 0 110 634 60 255 150 0)" -ge 100 ]' ||
    fail "no orange romaji prompt"
# Two phrases in Hepburn, five keys a second, filmed for a red MISS!.
keys=$("$KELMORA_HEPBURN_KEYS" "$seed" 2)
# One character each (type presses Shift for the marks).
type_one() { xdotool type -- "$1"; }
type_without_miss "$game" type_one "$keys"

within=30 wait_until '[ "$(added_colour "$(shot time-over)" "$game" 150 230 340 40 255 0 0)" -ge 40 ]' ||
    fail "no time over"
xdotool key Return
# Rows 400..433 hold no text: the records screen's painter has drawn its picture; the
# result, in gold, may come a frame later on a busy machine.
wait_until '[ "$(differing_in "$(shot records)" "$hiscore" 0 400 634 34)" -eq 0 ] &&
    [ "$(added_colour "$shots/records.png" "$hiscore" 30 80 580 90 255 200 0)" -ge 100 ]' || {
    [ "$(differing_in "$shots/records.png" "$hiscore" 0 400 634 34)" -eq 0 ] || fail "no records screen"
    fail "the records screen shows no result"
}

caption="鯖にも事情ってもんが…"
xdotool key Escape
wait_active "$caption" || fail "Esc brought no close confirmation"
xdotool key Return
wait_exit "$first"
[ "$exit_code" -eq 0 ] || fail "the program exited with $exit_code"

game_start
wait_title "no window after the restart"
wait_active KelmoraTyping || fail "the restarted window has no focus"
again=$(drop_down menu-restarted)
close_drop_down
mark_area "$again" "$work/mark-again.png"
[ "$(differing "$work/mark-again.png" "$work/mark-on.png")" -le 10 ] ||
    fail "after the restart the item is not checked ($shots/menu-restarted.png)"
echo "setting on, checked; ${#keys} Hepburn keys ($keys) without a miss; checked after a restart"
