#!/bin/bash
# The .exe under Wine: it opens with the wipe onto the title screen; the menu bar
# shows its texts, and on the title "タイトルに戻る" and "初期化" are gray beside
# enabled "ゲームスタート" and "ハイスコアを見る"; Alt+Z (終了 on the bar) and Yes end it
# with exit code 0, and the records are written beside the .exe, whose folder can be
# written, into a new file with CR LF line ends.
. "$(dirname "$0")/lib.sh"
wine_start

# The opening wipe, filmed from the start (it may be over before the window is
# found): partly black on the way.
film_from_start opening
game_start
window=$(wait_window KelmoraTyping) || fail "no main window"
locate_area "$window"
top=$(reference top)
# rcPressReturn (60,330)-(580,360): the orange line, everything else the bare picture.
wait_until '[ "$(differing "$(shot title)" "$top" 60 330 520 30)" -eq 0 ]' ||
    fail "the title screen did not come ($(differing "$shots/title.png" "$top" 60 330 520 30) pixels differ)"
film_end
found=0
first_frame wipe 'between "$(black_share "$frame")" 0.02 0.98' || fail "no wipe seen"
[ "$(added_colour "$shots/title.png" "$top" 60 330 520 30 255 150 0)" -ge 100 ] ||
    fail "no orange 'press RETURN key to start'"

# The menu bar: three items of black text in the row above the client area, columns
# of text with gaps of eight pixels or more between them.
bar_y=$((area_y - 19))
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "634x19+${area_x}+${bar_y}" +repage "$shots/menu-bar.png"
[ "$(count_exact "$shots/menu-bar.png" 0 0 634 19 0 0 0)" -ge 150 ] || fail "the menu bar has no texts"
groups=$(convert "$shots/menu-bar.png" -threshold 50% -negate -scale 634x1! -threshold 1% txt:- |
    awk -F'[ ,:]+' 'NR > 1 { dark = ($0 ~ /#FFFFFF|white/)
        if (dark) { if (gap >= 8 || n == 0) n++; gap = 0 } else gap++ } END { print n }')
[ "${groups:-0}" -eq 3 ] || fail "the menu bar shows $groups items, not three"

drop_down menu-game-title 25 10
[ "$rows" = BG ] || fail "on the title the game drop-down reads '$rows', not enabled then gray"
drop_down menu-records-title 100 80
[ "$rows" = BG ] || fail "on the title the records drop-down reads '$rows', not enabled then gray"
xdotool search --name '^鯖にも事情ってもんが…$' >/dev/null 2>&1 && fail "closing a drop-down asked to close"

# 終了(&Z), the command on the bar itself: Alt+Z asks to close at once.
rm -f "$record"
keys alt+z
box=$(wait_window "鯖にも事情ってもんが…") || fail "Alt+Z brought no close confirmation"
screen_shot close-box >/dev/null
keys Return
wait_exit "$game_pid"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after Alt+Z and Yes"
[ -f "$record" ] || fail "no myscore.ini beside the .exe; the folder holds: $(ls -A "$app")"
grep -q '^\[myHiscore\]' "$record" || fail "myscore.ini has no myHiscore section: $(cat "$record")"
# Made by the game, on Windows: every line ends in CR LF, as Notepad expects.
lines=$(wc -l <"$record")
crlf=$(grep -c $'\r$' "$record")
[ "$lines" -ge 3 ] && [ "$crlf" -eq "$lines" ] ||
    fail "$crlf of the new myscore.ini's $lines lines end in CR LF: $(od -c "$record" | head -n3)"
echo "wipe in frame $found of ${#frames[@]}; menus as on the title; exit 0; records beside the .exe, in CR LF"
