#!/bin/bash
# A game under Wine: Enter wipes to the play picture, the countdown shows its orange
# digits, "Start!!" in red, then the orange prompt; a correct letter appears in the
# blue echo, a wrong one brings the red "MISS!". During play the menu's game items
# are both enabled and its records items both gray. Esc opens the close box, under
# which the clock goes on; No goes on; Esc then Yes ends the program with exit code 0.
. "$(dirname "$0")/lib.sh"
wine_start

game_start
wait_title
game=$(reference game)

keys Return
countdown_to_play "$game"
right_and_wrong_key "$game"

drop_down menu-game-play 25 10
[ "$rows" = BB ] || fail "during play the game drop-down reads '$rows', not two enabled items"
drop_down menu-records-play 100 80
[ "$rows" = GG ] || fail "during play the records drop-down reads '$rows', not two gray items"

caption="鯖にも事情ってもんが…"
keys Escape
wait_window "$caption" >/dev/null || fail "Esc brought no close confirmation"
screen_shot confirm-in-game >/dev/null
# Under the box the clock ticks and the window repaints: rcTimeLeft (180,360)-(300,390).
cp "$(shot under-box)" "$shots/under-box-0.png"
sleep 1.3
[ "$(differing_in "$(shot under-box)" "$shots/under-box-0.png" 180 360 120 30)" -gt 0 ] ||
    fail "the clock stood still under the box"
keys n # いいえ / No
gone_window "$caption" || fail "No left the box up"
running "$game_pid" || fail "the program ended after No"
cp "$(shot after-no)" "$shots/after-no-0.png"
sleep 1.3
# rcTimeLeft (180,360)-(300,390): the seconds go on.
[ "$(differing_in "$(shot later)" "$shots/after-no-0.png" 180 360 120 30)" -gt 0 ] ||
    fail "the clock stopped after No"

esc_yes
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after Esc and Yes"
echo "blue echo: $blue pixels; miss shown; menus as during play; No went on, Yes ended with 0"
