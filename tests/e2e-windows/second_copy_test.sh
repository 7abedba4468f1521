#!/bin/bash
# A second copy under Wine: it shows the "二重起動" warning naming itself, ends with
# exit code 0 once the box is closed, and the first copy goes on (Enter still
# starts its game); then the first ends with Esc, Yes and exit code 0.
. "$(dirname "$0")/lib.sh"
wine_start

game_start
first=$game_pid
wait_title

game_start
second=$game_pid
box=$(wait_window "二重起動") || fail "the second copy showed no 二重起動 warning"
# The box's own window: its text (the file name and the sentence) in black.
box_geometry() {
    xwininfo -id "$box" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
read -r bx by bw bh <<<"$(box_geometry)"
wait_until '[ "$(count_exact "$(screen_shot second-copy)" "$bx" "$by" "$bw" "$bh" 0 0 0)" -ge 150 ]' ||
    fail "the 二重起動 box shows no text"
[ "$(xdotool search --name '^KelmoraTyping$' | wc -l)" -eq 1 ] ||
    fail "the second copy made a main window"
keys Return
wait_exit "$second"
[ "$exit_code" -eq 0 ] || fail "the second copy ended with $exit_code"
running "$first" || fail "the first copy ended with the second"

# Back to the first copy as a player goes back: a click on its caption, which Wine
# draws in the active blue once the copy has taken the activation (keys go to the
# active window; a Return sent before may go nowhere).
xdotool mousemove $((win_x + 400)) $((area_y - 30)) click 1
wait_until '[ "$(count_exact "$(screen_shot first-copy)" $((win_x + 320)) $((area_y - 34)) 200 8 50 150 250)" -ge 1200 ]' ||
    fail "the first copy's caption is not drawn active after a click on it"
keys Return
countdown_to_play "$(reference game)"
esc_yes "$first"
[ "$exit_code" -eq 0 ] || fail "the first copy ended with $exit_code"
echo "second copy warned and left with 0; the first went on"
