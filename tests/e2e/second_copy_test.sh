#!/bin/bash
# A second copy warns in a box captioned "二重起動", opens no window and exits with 0,
# while the first goes on; after the first is killed (kill -9), a new copy starts.
. "$(dirname "$0")/lib.sh"
e2e_start

game_start
first=$game_pid
wait_title

game_start
second=$game_pid
wait_active "二重起動" || fail "the second copy showed no warning"
screen_shot second-copy >/dev/null
[ "$(xdotool search --name '^KelmoraTyping$' | wc -l)" -eq 1 ] || fail "the second copy made a window"
xdotool key Return
wait_exit "$second"
[ "$exit_code" -eq 0 ] || fail "the second copy exited with $exit_code"
running "$first" || fail "the first copy ended"
wait_until '[ "$(differing "$(shot first-goes-on)" "$top" 60 330 520 30)" -eq 0 ]' ||
    fail "the first copy's title changed"

# A killed copy leaves its lock behind; the next start takes it over.
kill -9 "$first"
wait "$first" 2>/dev/null
forget_pid "$first"
game_start
third=$game_pid
wait_window KelmoraTyping >/dev/null || fail "no window after a kill -9"
sleep 0.5
xdotool search --name '^二重起動$' >/dev/null 2>&1 && fail "the stale lock was taken for a running copy"
wait_until '[ "$(differing "$(shot restarted)" "$top" 60 330 520 30)" -eq 0 ]' ||
    fail "the restarted copy showed no title"
wait_active KelmoraTyping || fail "the restarted window has no focus"
xdotool key Escape
wait_active "鯖にも事情ってもんが…" || fail "no close confirmation"
xdotool key Return
wait_exit "$third"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"

# Without XDG_RUNTIME_DIR both copies find the lock in the same fallback folder, and
# neither prints Qt's warning about the variable.
unset XDG_RUNTIME_DIR
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
: >"$work/game.log"
game_start
fourth=$game_pid
wait_window KelmoraTyping >/dev/null || fail "no window without XDG_RUNTIME_DIR"
game_start
wait_active "二重起動" || fail "no second-copy warning without XDG_RUNTIME_DIR"
xdotool key Return
wait_exit "$game_pid"
[ "$exit_code" -eq 0 ] || fail "the second copy exited with $exit_code"
[ -d "$TMPDIR/runtime-$(id -un)" ] || fail "no fallback runtime folder"
grep XDG_RUNTIME_DIR "$work/game.log" && fail "Qt's warning about XDG_RUNTIME_DIR was printed"
running "$fourth" || fail "the first copy without XDG_RUNTIME_DIR ended"
echo "second copy refused with 0; restart after kill -9 fine; quiet without XDG_RUNTIME_DIR"
