#!/bin/bash
# The game's faces on a system that has only the names Windows registers ("ＭＳ ゴシック",
# "ＭＳ 明朝", as the project's prefix has them), then on one without any Mincho (a
# Windows without the Japanese supplemental fonts: every Mincho name removed). Each
# time the title, the records and the play screen are shot. The Gothic texts (the
# title's line, the whole records screen) are the same both times; the score and
# combo lines, in Mincho where there is one, differ, and are drawn both times
# (in Gothic when Mincho is missing, not in boxes or left out).
. "$(dirname "$0")/lib.sh"
wine_start_own

# rcScore (60,320)-(140,350) and rcCombo (220,320)-(320,350): one strip for both.
strip="60 320 260 30"
shoot_screens() { # KIND
    kind=$1 # the checks below run inside wait_until, where $1 is not this one
    game_start
    wait_title "no main window ($1)"
    cp "$shots/title.png" "$shots/title-$1.png"
    keys space
    wait_until '[ "$(differing "$(shot "records-$kind")" "$hiscore" 30 80 580 300)" -eq 0 ] &&
        [ "$(added_colour "$shots/records-$kind.png" "$hiscore" 30 310 580 30 255 200 0)" -ge 40 ]' ||
        fail "the records screen did not come ($1)"
    sleep 0.3 # the paint after the wipe's last frame
    shot "records-$1" >/dev/null
    keys Return
    wait_title "Return on the records screen did not lead to the title ($1)"
    keys Return
    countdown_to_play "$game"
    shot "play-$1" >/dev/null
    drawn=$(differing_in "$shots/play-$1.png" "$game" $strip)
    [ "$drawn" -ge 100 ] || fail "the score and combo lines are not drawn ($1: $drawn pixels)"
    esc_yes
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code ($1)"
}

hiscore=$(reference hiscore)
game=$(reference game)
shoot_screens registered

key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
for face in "MS Mincho" "MS PMincho" "ＭＳ 明朝" "ＭＳ Ｐ明朝"; do
    wine reg delete "$key" /v "$face" /f >/dev/null 2>&1
done
shoot_screens no-mincho

same_title=$(differing_in "$shots/title-registered.png" "$shots/title-no-mincho.png" 60 330 520 30)
same_records=$(differing "$shots/records-registered.png" "$shots/records-no-mincho.png")
mincho=$(differing_in "$shots/play-registered.png" "$shots/play-no-mincho.png" $strip)
[ "$same_title" -eq 0 ] || fail "the title's Gothic line changed without Mincho ($same_title pixels)"
[ "$same_records" -eq 0 ] || fail "the Gothic records screen changed without Mincho ($same_records pixels)"
[ "$mincho" -ge 30 ] || fail "the Mincho lines look the same without Mincho ($mincho pixels differ)"
echo "Gothic alike both times; score and combo lines differ in $mincho pixels"
