#!/bin/bash
# On a screen of two device pixels per layout pixel the window is twice the size and
# its pictures come from the drawings made at twice the size, pixel for pixel: the
# title screen outside its prompt is exactly res/top@2x.png.
. "$(dirname "$0")/lib.sh"
e2e_screen=1600x1200
e2e_start
export QT_SCALE_FACTOR=2
area_w=1268
area_h=868

game_start
window=$(wait_window KelmoraTyping) || fail "no main window"
locate_area "$window"
convert "$repo/res/top@2x.png" -crop "${area_w}x${area_h}+0+0" +repage "$work/top2x.png"
convert "$repo/res/top.bmp" -scale 200% -crop "${area_w}x${area_h}+0+0" +repage "$work/top1x.png"
# rcPressReturn (60,330)-(580,360) at twice the size.
wait_until '[ "$(differing "$(shot title-2x)" "$work/top2x.png" 120 660 1040 60)" -eq 0 ]' ||
    fail "$(differing "$shots/title-2x.png" "$work/top2x.png" 120 660 1040 60) pixels outside the prompt differ from the 2x picture"
blocky=$(differing "$shots/title-2x.png" "$work/top1x.png" 120 660 1040 60)
[ "$blocky" -gt 100000 ] || fail "the screen is close to the enlarged 640x480 picture ($blocky pixels differ)"
orange=$(added_colour "$shots/title-2x.png" "$work/top2x.png" 120 660 1040 60 255 150 0)
[ "$orange" -ge 1200 ] || fail "only $orange orange pixels in the prompt"
echo "2x title exact to top@2x.png; $blocky pixels differ from the enlarged 1x picture; prompt $orange orange pixels"
