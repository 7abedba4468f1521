#!/bin/bash
# A new start: the window opens black, the title picture is wiped in band by band,
# then the whole title screen with the orange prompt "press RETURN key to start".
. "$(dirname "$0")/lib.sh"
e2e_start

game_start
window=$(wait_window KelmoraTyping) || fail "no main window"
locate_area "$window"
top=$(reference top)

# Screenshots as fast as they come while the wipe runs: some are part black and
# part picture; the last is the picture itself.
partial=0
for i in $(seq 30); do
    img=$(shot "opening-$i")
    share=$(black_share "$img")
    between "$share" 0.05 0.95 && partial=$((partial + 1))
    [ "$(differing "$img" "$top" 60 330 520 30)" -eq 0 ] && break
done
[ "$partial" -ge 1 ] || fail "no screenshot caught the wipe half way"

# rcPressReturn (60,330)-(580,360); everything outside it is the bare picture.
sleep 0.3
img=$(shot title)
outside=$(differing "$img" "$top" 60 330 520 30)
[ "$outside" -eq 0 ] || fail "$outside pixels outside the prompt differ from the title picture"
orange=$(added_colour "$img" "$top" 60 330 520 30 255 150 0)
[ "$orange" -ge 300 ] || fail "only $orange orange pixels in the prompt's rectangle"
echo "wipe caught half way in $partial screenshots; prompt: $orange orange pixels"
