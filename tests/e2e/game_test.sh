#!/bin/bash
# A game: Enter on the title wipes to the play picture, the countdown shows its
# orange digits, then the play screen with the orange prompt; a correct letter
# appears in blue in the typed echo, a wrong one brings the red "MISS!"; Esc asks
# to close, and No keeps the game going.
. "$(dirname "$0")/lib.sh"
e2e_start

game_start
wait_title 20 5
game=$(reference game)

wait_active KelmoraTyping || fail "the main window has no focus"
xdotool key Return
# The wipe, an orange digit in rcCountdown (150,150)-(490,190) over the bare play
# picture, then "Start!!" in red there, in that order on a film of the first seconds.
film start 7
found=0
first_frame closing 'between "$(black_share "$frame")" 0.05 1.01' || fail "Enter started no wipe"
first_frame countdown '[ "$(added_colour "$frame" "$game" 150 150 340 40 255 150 0)" -ge 40 ]' ||
    fail "no orange countdown digit"
outside=$(differing "$shots/countdown.png" "$game" 150 150 340 40)
[ "$outside" -eq 0 ] || fail "$outside pixels outside the countdown differ from the play picture"
first_frame start '[ "$(added_colour "$frame" "$game" 150 150 340 40 255 0 0)" -ge 40 ]' ||
    fail "no red Start!!"
# Then the play screen: the romaji prompt in rcRomaji (0,110)-(640,170).
wait_until 3 '[ "$(added_colour "$(shot playing)" "$game" 0 110 634 60 255 150 0)" -ge 100 ]' ||
    fail "no orange romaji prompt"

# Letters, and digits (a phrase may start with one), until one is right (blue in
# rcTyped (0,170)-(640,230)) and one is wrong (red in rcReaction (340,320)-(540,350)).
blue=0
correct=0
missed=0
for letter in a i u e o k s t n h m y r w g z d b p j f c v q x l 1 2 3 4 5 6 7 8 9 0; do
    xdotool key "$letter"
    sleep 0.15
    img=$(shot "typed-$letter")
    now=$(added_colour "$img" "$game" 0 170 634 60 0 0 255)
    if [ "$now" -gt "$blue" ]; then
        correct=1
        blue=$now
    elif [ "$(added_colour "$img" "$game" 340 320 200 30 255 0 0)" -ge 30 ]; then
        missed=1
        cp "$img" "$shots/miss.png"
    fi
    [ "$correct" -eq 1 ] && [ "$missed" -eq 1 ] && break
done
[ "$correct" -eq 1 ] || fail "no typed letter showed in the blue echo"
[ "$missed" -eq 1 ] || fail "no wrong letter brought the red MISS!"

caption="鯖にも事情ってもんが…"
xdotool key Escape
wait_active "$caption" || fail "Esc brought no close confirmation"
screen_shot confirm-in-game >/dev/null
xdotool key Escape
gone_window "$caption" 3 || fail "Esc (No) left the box up"
running "$game_pid" || fail "the program ended after No"
before=$(shot after-no)
cp "$before" "$shots/after-no-0.png"
[ "$(added_colour "$before" "$game" 0 110 634 60 255 150 0)" -ge 100 ] || fail "the prompt is gone"
sleep 1.3
# rcTimeLeft (180,360)-(300,390): the seconds go on.
[ "$(differing_in "$(shot later)" "$shots/after-no-0.png" 180 360 120 30)" -gt 0 ] ||
    fail "the clock stopped after No"
echo "blue echo: $blue pixels; miss shown; No kept the game going"
