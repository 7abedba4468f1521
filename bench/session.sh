#!/usr/bin/env bash
# One whole-process run of one program in a virtual X server of its own (no window
# manager), for bench/run. Writes into OUT:
#   xwatch.log  what the program mapped and drew, and when (kelmora-bench-xwatch)
#   samples     one line per sample: name realtime-us cpu-ns cpu-ticks rss-kB hwm-kB
#               xserver-cpu-ns pss-anon-kB context-switches (all threads, since the start)
#   keys        the presses sent through XTEST and when (kelmora-bench-xkeys)
#   time        /usr/bin/time's figures for the whole process
#   out         the program's standard output and error
#
#   session.sh OUT title PROGRAM [ARGUMENTS...]   first screen: RSS at 10 s, idle CPU 10..30 s,
#                                                 then 80 Tabs at 8 a second (key to screen)
#   session.sh OUT game  PROGRAM                  KelmoraTyping: the above, then 10 wipes,
#                                                 a whole game typed without a miss, the close
# HOME and XDG_RUNTIME_DIR come from the caller. BENCH is the folder of the helpers.
set -euo pipefail
out=$1 scenario=$2
shift 2
mkdir -p "$out"
: "${BENCH:?folder of the bench helpers}"
log=$out/xwatch.log

. "$(dirname "$0")/x_session.sh"

threads_cpu() { # nanoseconds on a CPU, all threads of process $1
    local sum=0 t
    for t in /proc/$1/task/*/schedstat; do
        read -r ns _ <"$t" 2>/dev/null && sum=$((sum + ns))
    done
    echo $sum
}
sample() { # name
    local stat rss hwm
    if [ ! -e "/proc/$program_pid/stat" ]; then
        kill -0 "$xvfb_pid" 2>/dev/null || echo "session: the X server went away" >&2
        echo "session: the program ended before the sample $1: $(tail -n 2 "$out/out")" >&2
        exit 1
    fi
    stat=$(cut -d' ' -f14,15 "/proc/$program_pid/stat")
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$program_pid/status")
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$program_pid/status")
    pss_anon=$(awk '/^Pss_Anon/ {print $2}' "/proc/$program_pid/smaps_rollup")
    echo "$1 ${EPOCHREALTIME/./} $(threads_cpu "$program_pid") $(( ${stat% *} + ${stat#* } )) $rss $hwm $(threads_cpu "$xvfb_pid") $pss_anon $(switches "$program_pid")" >>"$out/samples"
}
switches() { # context switches so far, voluntary and not, all threads of process $1
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n + 0}'
}
started_us() { awk '$2 == "start" {print $4; exit}' "$log"; }
sleep_until() { # seconds after the start
    local now=${EPOCHREALTIME/./} due=$(( $(started_us) + $1 * 1000000 ))
    (( due > now )) && sleep "$(( (due - now) / 1000 ))e-3"
    return 0
}
# The game's phrases follow from the calendar second it seeds its generator with:
# fixed here, so the keys that type them are known.
seed=1700000000
fixed=()
[ "$scenario" = game ] && fixed=(env LD_PRELOAD="$BENCH/libkelmora-bench-fixed-time.so" KELMORA_BENCH_TIME=$seed)

: >"$out/samples"
"$BENCH/kelmora-bench-xwatch" "$log" /usr/bin/time -o "$out/time" \
    -f 'elapsed_s %e user_s %U sys_s %S maxrss_kB %M exit %x' "${fixed[@]}" "$@" >"$out/out" 2>&1 &
launcher_pid=$!
wait_for ' start ' 10
time_pid=$(awk '$2 == "start" {print $3; exit}' "$log")
for _ in $(seq 200); do
    program_pid=$(cat "/proc/$time_pid/task/$time_pid/children" 2>/dev/null | cut -d' ' -f1) || true
    [ -n "$program_pid" ] && break
    sleep 0.01
done
wait_for ' map ' 60

sleep_until 10
sample title10
sleep_until 30
sample title30

if [ "$scenario" = game ]; then
    focus_program_window
    sleep 0.5

    # Ten wipes back to back: title -> records -> title ...; each is 41 frames (24 rows
    # each) and the target's full paint.
    sample wipes0
    for _ in $(seq 10); do
        xdotool key space
        sleep 2.3 # 41 frames 50 ms apart after the next tick, then the target's paint
    done
    sample wipes1

    # A game: wipe, countdown, then 120 s typed at 8 keys a second without a miss
    xdotool key Return
    wait_for ' 0 79 634 30 ' 15 # the play screen's first paint: the phrase area
    "$BENCH/kelmora-bench-xkeys" "$out/keys" 125 "$("$BENCH/kelmora-bench-keys" $seed 944)" &
    typing_pid=$!
    sleep 5
    sample play5
    sleep 20
    sample play25
    wait_for ' 150 249 340 40 ' 110 # "TimeOver"
    sample timeover
    kill "$typing_pid" 2>/dev/null || true
    wait "$typing_pid" 2>/dev/null || true
    typing_pid=

    sleep 1
    close_program
else
    focus_program_window
    sleep 0.5
    sample keys0
    "$BENCH/kelmora-bench-xkeys" "$out/keys" 125 "$(printf '\\t%.0s' $(seq 80))"
    sleep 0.5
    sample keys1
    kill "$program_pid"
    wait "$launcher_pid" || true
    launcher_pid= program_pid=
fi
