#!/bin/bash
# Every romaji spelling under Wine: Alt+G, R switches the setting on (the item then
# shows its check mark, and myscore.ini holds it), the first two phrases of a known
# game are typed in Hepburn without one red "MISS!", the game runs to its records
# screen (two minutes of real time, in a prefix of its own), and after a restart the
# item is still checked. The program's calendar stands at a fixed second
# (libfaketime; the monotonic clock, which drives the timers, is left alone), so its
# phrases are known.
. "$(dirname "$0")/lib.sh"
wine_start_own
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -r "$faketime_lib" ] || fail "libfaketime is not installed"
# At 1700000035 the phrases are 新記録達成！ and 今年の夏は特に暑い。, in Hepburn
# (kelmora-hepburn-keys 1700000035 2):
hepburn="shinkirokutassei!kotoshinonatsuhatokuniatsui."

# The ゲーム drop-down opened with Alt+G and shot as NAME: the black pixels of its
# check-mark column (left of the texts, down to the third item). The window beneath
# may show anything: only the drop-down's own pixels count.
mark_pixels() { # NAME
    keys alt+g
    sleep 0.7
    import -window root "$shots/$1.png" || fail "screenshot failed"
    count_exact "$shots/$1.png" $((win_x + 3)) "$area_y" 20 90 0 0 0
}

LD_PRELOAD=$faketime_lib FAKETIME="2023-11-14 22:13:55" TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 \
    game_start
first=$game_pid
wait_title
game=$(reference game)
hiscore=$(reference hiscore)

off=$(mark_pixels menu-off)
keys r # the item's mnemonic: chosen, the drop-down closes
wait_until 'tr -d "\r" <"$record" 2>/dev/null | grep -qx "anyRomajiSpelling=1"' ||
    fail "the setting did not reach the file: $(cat "$record" 2>/dev/null)"
on=$(mark_pixels menu-on)
keys Escape Escape # the drop-down, then the bar
sleep 0.3
[ "$on" -ge $((off + 10)) ] || fail "the item shows no check mark once chosen ($off, then $on black pixels)"
xdotool search --name '^鯖にも事情ってもんが…$' >/dev/null 2>&1 && fail "closing the drop-down asked to close"

keys Return
wait_until '[ "$(added_colour "$(shot playing)" "$game" 0 110 634 60 255 150 0)" -ge 100 ]' ||
    fail "the play screen did not come"
type_one() {
    case $1 in
    !) keys exclam ;;
    .) keys period ;;
    *) keys "$1" ;;
    esac
}
type_without_miss "$game" type_one "$hepburn"

within=$((120 + patience)) wait_until '[ "$(added_colour "$(shot timeover)" "$game" 150 230 340 40 255 0 0)" -ge 40 ]' ||
    fail "no red TimeOver"
keys Return
wait_until '[ "$(differing "$(shot records)" "$hiscore" 30 80 580 300)" -eq 0 ]' ||
    fail "the records screen did not come"
esc_yes "$first"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after Esc and Yes"

game_start
wait_title "no window after the restart"
again=$(mark_pixels menu-restarted)
keys Escape Escape
[ "$again" -ge $((off + 10)) ] ||
    fail "after the restart the item is not checked ($off unchecked, $again now: $shots/menu-restarted.png)"
echo "setting on, checked; ${#hepburn} Hepburn keys without a miss; checked after a restart"
