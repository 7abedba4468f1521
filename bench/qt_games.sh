#!/usr/bin/env bash
# Games back to back in the real program, in a virtual X server of its own (no window
# manager), for the private memory a game leaves behind. Each game: Enter on the title,
# the wipe and the countdown, 944 keys at 8 a second (INTERVAL below) without a miss
# (the calendar second is fixed, so the phrases are known), time over, then Enter
# twice (records, title).
# Writes into OUT:
#   xwatch.log  what the program mapped and drew, and when (kelmora-bench-xwatch)
#   games       one line per sample: game realtime-us rss-kB pss-anon-kB private-dirty-kB
#               heap-kB (the [heap] mapping's Rss) anon-maps-kB (the other anonymous
#               mappings' Rss); "game 0" is the title before the first game
#   smaps-N     /proc/PID/smaps after game N (the first, the second and the last)
#   out         the program's standard output and error
#
#   qt_games.sh OUT GAMES PROGRAM [WRAPPER...]
# WRAPPER runs the program (heaptrack -o FILE, say); the program is then found among
# its descendants. With KILL_AFTER set, the program is killed (SIGKILL) after the last
# game instead of closed: what a heap profiler sees live then is what the games left.
# INTERVAL (ms between presses, 125 by default) types faster, so that the games show
# more of the phrases: 118 s of keys a game.
# HOME and XDG_RUNTIME_DIR come from the caller. BENCH is the folder of the helpers.
set -euo pipefail
out=$1 games=$2 program=$3
shift 3
mkdir -p "$out"
: "${BENCH:?folder of the bench helpers}"
log=$out/xwatch.log

. "$(dirname "$0")/x_session.sh"

count() { grep -c -- "$1" "$log" 2>/dev/null || true; }
descendant() { # the process under $1 (itself included) whose program file is $2
    local pid=$1 child
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$2" ] && { echo "$pid"; return 0; }
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
        descendant "$child" "$2" && return 0
    done
    return 1
}
sample() { # game number
    local smaps=/proc/$program_pid/smaps
    local rss pss dirty heap anon
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$program_pid/status")
    pss=$(awk '/^Pss_Anon/ {print $2}' "/proc/$program_pid/smaps_rollup")
    dirty=$(awk '/^Private_Dirty/ {print $2}' "/proc/$program_pid/smaps_rollup")
    # Rss of the [heap] mapping, and of the anonymous mappings without a name (malloc's
    # arenas of other threads, large blocks, Qt's images).
    read -r heap anon < <(awk '
        /^[0-9a-f]+-[0-9a-f]+ / { name = $6; anon = NF < 6 }
        /^Rss:/ { if (name == "[heap]") h += $2; else if (anon) a += $2 }
        END { print h + 0, a + 0 }' "$smaps")
    echo "$1 ${EPOCHREALTIME/./} $rss $pss $dirty $heap $anon" >>"$out/games"
    if [ "$1" -le 2 ] || [ "$1" -eq "$games" ]; then cp "$smaps" "$out/smaps-$1"; fi
}

seed=1700000000
: >"$out/games"
program=$(realpath "$program")
# (the preload set outside the wrapper, which adds its own to it)
LD_PRELOAD="$BENCH/libkelmora-bench-fixed-time.so" KELMORA_BENCH_TIME=$seed \
    "$BENCH/kelmora-bench-xwatch" "$log" "$@" "$program" >"$out/out" 2>&1 &
launcher_pid=$!
wait_for ' start ' 10
start_pid=$(awk '$2 == "start" {print $3; exit}' "$log")
for _ in $(seq 600); do
    program_pid=$(descendant "$start_pid" "$program") && break
    sleep 0.05
done
[ -n "$program_pid" ] || { echo "qt_games: the program did not start" >&2; exit 1; }
wait_for ' map ' 60
sleep 3 # the opening wipe, the title
focus_program_window
sleep 0.5
sample 0

interval=${INTERVAL:-125}
mapfile -t keys < <("$BENCH/kelmora-bench-keys" $seed $((118000 / interval)) "$games")
for game in $(seq "$games"); do
    plays=$(count ' 0 79 634 30 ') overs=$(count ' 150 249 340 40 ')
    xdotool key Return
    wait_for ' 0 79 634 30 ' 20 $((plays + 1)) # the play screen's first paint: the phrase area
    "$BENCH/kelmora-bench-xkeys" "$out/keys-$game" "$interval" "${keys[game - 1]}"
    wait_for ' 150 249 340 40 ' 20 $((overs + 1)) # "TimeOver"
    sleep 1
    sample "$game"
    xdotool key Return # the records
    sleep 2.6
    xdotool key Return # the title
    sleep 2.6
done

if [ -n "${KILL_AFTER:-}" ]; then
    kill -KILL "$program_pid"
    wait "$launcher_pid" || true
    launcher_pid= program_pid=
else
    close_program
fi
