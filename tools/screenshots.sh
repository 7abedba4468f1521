#!/bin/bash
# Takes the AppStream screenshots from a real run of the program in a virtual X
# server: the title, a game under way and the records screen, each the window as
# the program draws it (menu bar and client area, 634x453), into res/screenshots/.
#   tools/screenshots.sh [PROGRAM]    (default: build-release/kelmora-typing)
# Needs what the end-to-end tests need (Xvfb, openbox, xdotool, ImageMagick).
cd "$(dirname "$0")/.."
. tests/e2e/lib.sh "${1:-$PWD/build-release/kelmora-typing}"
e2e_start
out=$repo/res/screenshots
mkdir -p "$out" "$(dirname "$record")"
printf '[myHiscore]\n0=4210\n1=87\n' >"$record" # records worth showing

window_shot() {
    import -window "$window" "$work/window.png" || fail "screenshot failed"
    convert "$work/window.png" -strip "$out/$1.png"
    echo "$out/$1.png: $(identify -format '%wx%h' "$out/$1.png")"
}

game_start
wait_title 20 5
game=$(reference game)
hiscore=$(reference hiscore)
wait_active KelmoraTyping || fail "no focus"
window_shot title

# The records: Space on the title, once the wipe is over.
xdotool key space
wait_until 5 '[ "$(differing "$(shot records)" "$hiscore" 30 80 580 300)" -eq 0 ] &&
    [ "$(differing_in "$shots/records.png" "$hiscore" 30 310 580 30)" -gt 0 ]' ||
    fail "the records screen did not come"
sleep 0.5
window_shot records

# A game: back to the title, Enter, then the first letters of the phrase, each
# found by trying keys until the typed echo (rcTyped, blue) grows.
xdotool key Return
wait_until 5 '[ "$(differing "$(shot title-again)" "$top" 60 330 520 30)" -eq 0 ]' ||
    fail "no title again"
xdotool key Return
wait_until 10 '[ "$(added_colour "$(shot playing)" "$game" 0 110 634 60 255 150 0)" -ge 100 ]' ||
    fail "no play screen"
blue=0
typed=0
for attempt in $(seq 200); do
    for key in a i u e o n k s t h m y r w g z d b p j f c v q x l 0 1 2 3 4 5 6 7 8 9; do
        xdotool key "$key"
        sleep 0.08
        now=$(added_colour "$(shot typing)" "$game" 0 170 634 60 0 0 255)
        if [ "$now" -gt "$blue" ]; then
            blue=$now
            typed=$((typed + 1))
            break
        fi
    done
    [ "$typed" -ge 7 ] && break
done
[ "$typed" -ge 7 ] || fail "could not type the phrase's first letters"
sleep 0.3
window_shot play
