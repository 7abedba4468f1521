#!/bin/bash
# One whole game under Wine (two minutes of real time, in a Wine prefix of its own so
# that it runs beside the other tests): correct keys score, time over shows the red
# "TimeOver", Enter wipes to the records screen where the beaten high score and best
# combo stand in red, and Esc, Yes writes them beside the .exe.
. "$(dirname "$0")/lib.sh"
wine_start_own

printf '[myHiscore]\r\n0=0\r\n1=0\r\n' >"$record"
game_start
wait_title
game=$(reference game)
hiscore=$(reference hiscore)
keys Return
wait_until '[ "$(added_colour "$(shot playing)" "$game" 0 110 634 60 255 150 0)" -ge 100 ]' ||
    fail "the play screen did not come"
started=$(date +%s)

# Every letter and digit (a phrase may start with one), twice over: the second round
# follows a wrong key of the first, and a right key after a wrong one scores (a right
# first key alone scores nothing), so both records are beaten whatever the phrase.
for round in 1 2; do
    for letter in $all_keys; do
        keys "$letter"
        sleep 0.05
    done
done
# Right keys show blue in rcTyped (0,170)-(640,230).
blue=$(added_colour "$(shot typed)" "$game" 0 170 634 60 0 0 255)
[ "$blue" -gt 0 ] || fail "no key was judged right"

# rcTimeOver (150,230)-(490,270): the red TimeOver, at 120 s.
within=$((120 + patience)) wait_until '[ "$(added_colour "$(shot timeover)" "$game" 150 230 340 40 255 0 0)" -ge 40 ]' ||
    fail "no red TimeOver"
took=$(($(date +%s) - started))
[ "$took" -ge 115 ] || fail "time over after $took s, not two minutes"

keys Return
# The records picture outside its texts (30,80)-(610,380); rcHiScore (30,310)-(610,340)
# and rcBestCombo (30,350)-(610,380) in red: both records beaten.
wait_until '[ "$(differing "$(shot records)" "$hiscore" 30 80 580 300)" -eq 0 ]' ||
    fail "the records screen did not come"
[ "$(added_colour "$shots/records.png" "$hiscore" 30 310 580 30 255 0 0)" -ge 40 ] ||
    fail "the high score is not red on the records screen"
[ "$(added_colour "$shots/records.png" "$hiscore" 30 350 580 30 255 0 0)" -ge 40 ] ||
    fail "the best combo is not red on the records screen"

esc_yes
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after Esc and Yes"
score=$(tr -d '\r' <"$record" | awk -F= '$1 == "0" { print $2 }')
combo=$(tr -d '\r' <"$record" | awk -F= '$1 == "1" { print $2 }')
[ "${score:-0}" -gt 0 ] && [ "${combo:-0}" -gt 0 ] ||
    fail "myscore.ini does not hold the new records: $(cat "$record")"
echo "time over after $took s; records $score points, combo $combo, shown red and saved"
