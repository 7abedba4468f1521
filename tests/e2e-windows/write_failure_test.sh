#!/bin/bash
# A records write that fails under Wine (a folder stands where myscore.ini would be):
# the close still ends with exit code 0 and no box, and the failure line, naming the
# file and the reason, reaches standard error.
. "$(dirname "$0")/lib.sh"
wine_start

mkdir "$record"
game_start
wait_window KelmoraTyping >/dev/null || fail "no main window"
esc_yes
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after a failed write"
[ -d "$record" ] || fail "the folder in the records file's place is gone"
line=$(grep -a 'myscore\.ini: ' "$work/game.log" | head -n1)
[ -n "$line" ] || fail "no failure line on standard error: $(tail -n 3 "$work/game.log")"
case $line in
*'\myscore.ini: '?*) ;;
*) fail "the failure line names no Windows path and reason: $line" ;;
esac
echo "reported: $line"
