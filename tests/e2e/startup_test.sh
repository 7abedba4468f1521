#!/bin/bash
# A new start: the window opens black, the title picture is wiped in band by band,
# then the whole title screen with the orange prompt "press RETURN key to start".
. "$(dirname "$0")/lib.sh"
e2e_start

# The wipe, filmed from the start (it may be over before the window is found): some
# frames are part black and part picture.
film_from_start opening
game_start
window=$(wait_window KelmoraTyping) || fail "no main window"
locate_area "$window"
top=$(reference top)
wait_until '[ "$(differing "$(shot title)" "$top" 60 330 520 30)" -eq 0 ]' ||
    fail "$(differing "$shots/title.png" "$top" 60 330 520 30) pixels outside the prompt differ from the title picture"
film_end
partial=0
for frame in "${frames[@]}"; do
    between "$(black_share "$frame")" 0.05 0.95 && partial=$((partial + 1))
done
[ "$partial" -ge 1 ] || fail "no frame caught the wipe half way"

# rcPressReturn (60,330)-(580,360); everything outside it is the bare picture.
img=$shots/title.png
orange=$(added_colour "$img" "$top" 60 330 520 30 255 150 0)
[ "$orange" -ge 300 ] || fail "only $orange orange pixels in the prompt's rectangle"
echo "wipe caught half way in $partial of ${#frames[@]} frames; prompt: $orange orange pixels"
