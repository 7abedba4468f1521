#!/bin/bash
# A game: Enter on the title wipes to the play picture, the countdown shows its
# orange digits, then the play screen with the orange prompt; a correct letter
# appears in blue in the typed echo, a wrong one brings the red "MISS!"; Esc asks
# to close, and No keeps the game going.
. "$(dirname "$0")/lib.sh"
e2e_start

game_start
wait_title
game=$(reference game)

wait_active KelmoraTyping || fail "the main window has no focus"
xdotool key Return
countdown_to_play "$game"
right_and_wrong_key "$game"

caption="鯖にも事情ってもんが…"
xdotool key Escape
wait_active "$caption" || fail "Esc brought no close confirmation"
screen_shot confirm-in-game >/dev/null
xdotool key Escape
gone_window "$caption" || fail "Esc (No) left the box up"
running "$game_pid" || fail "the program ended after No"
before=$(shot after-no)
cp "$before" "$shots/after-no-0.png"
[ "$(added_colour "$before" "$game" 0 110 634 60 255 150 0)" -ge 100 ] || fail "the prompt is gone"
sleep 1.3
# rcTimeLeft (180,360)-(300,390): the seconds go on.
[ "$(differing_in "$(shot later)" "$shots/after-no-0.png" 180 360 120 30)" -gt 0 ] ||
    fail "the clock stopped after No"
echo "blue echo: $blue pixels; miss shown; No kept the game going"
