# Sourced by session.sh and qt_games.sh: a virtual X server of the run's own (no window
# manager), what is left running taken down at the exit, and waits on the log of
# kelmora-bench-xwatch. Expects out (the run's folder) and log (xwatch's log) set.

xvfb_pid= launcher_pid= program_pid= typing_pid=
cleanup() {
    for pid in $typing_pid $program_pid $launcher_pid; do kill "$pid" 2>/dev/null || true; done
    [ -n "$launcher_pid" ] && wait "$launcher_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
}
trap '[ "$BASHPID" = "$$" ] && cleanup' EXIT # not in a child ended early

# A display of its own; Xvfb writes its number once it accepts connections.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$out/display" >"$out/xvfb.err" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$out/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$out/display")

wait_for() { # grep pattern in the log, timeout s, minimum count
    local deadline=$((SECONDS + $2))
    local seen
    while seen=$(grep -c -- "$1" "$log" 2>/dev/null) || true; (( ${seen:-0} < ${3:-1} )); do
        (( SECONDS < deadline )) || { echo "${0##*/}: timed out waiting for '$1'" >&2; return 1; }
        sleep 0.02
    done
}
focus_program_window() { # the program's first window of at least 100 x 100, from the log
    local window
    window=$(awk '$2 == "create" && $6 >= 100 && $7 >= 100 {print $3; exit}' "$log")
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) windowfocus --sync "$window" 2>/dev/null || true
}

# The close as a player does it: Esc, then Yes (Return) in the confirmation (its window
# mapped); the records are saved, and the program ends.
close_program() {
    local maps
    maps=$(grep -c ' map ' "$log" || true)
    xdotool key Escape
    wait_for ' map ' 10 $((maps + 1))
    sleep 0.3
    xdotool key Return
    wait "$launcher_pid" || true
    launcher_pid= program_pid=
}
