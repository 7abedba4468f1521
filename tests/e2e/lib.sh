# Shared by the end-to-end scripts: a private X server with a window manager, the
# program started in it with private data and runtime folders, and pixel checks on
# screenshots of its client area. Source it with the program's path as $1.
#   e2e_start                   X server (of $e2e_screen, 1024x768 unless set), window
#                               manager ready to focus new windows, folders; cleaned up on exit
#   game_start [args]           the program in the background; its pid in $game_pid
#   wait_until CHECK            until the shell condition holds
#   wait_window NAME            the id of the first shown window titled exactly NAME
#   wait_title [MESSAGE]        window, area and $top located, the title shown
#   wait_active NAME            until that window has the keyboard focus
#   gone_window NAME            until no window is titled NAME
#   wait_exit PID               until the program ends (else it is killed); sets exit_code
# Every wait is for something that must come: it ends as soon as it comes, and fails
# only after $patience seconds of wall time (60 unless KELMORA_E2E_PATIENCE says),
# one budget for a loaded two-core machine; a wait that includes a game's two minutes
# says so with within=SECONDS.
#   locate_area WINDOW          sets area_x, area_y: the client area on the screen
#   shot NAME                   screenshot of the client area into $shots/NAME.png
#   film NAME STOP              frames of the client area into $frames until STOP holds
#   film_from_start NAME, film_end   the same, from before the window is found
#   count_colour IMG X Y W H R G B   pixels of about that colour in the rectangle
#   black_share IMG             share of pure black pixels, 0..1
#   differing IMG REF [X Y W H]      pixels that differ, the rectangle left out
#   differing_in IMG REF X Y W H     pixels that differ inside the rectangle
#   type_without_miss GAME TYPE_ONE KEYS   keys typed, filmed: no MISS!, an echo
set -u

program=$1
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
area_w=634 # the client area: clientAreaWidth by clientAreaHeight of platform.h
area_h=434
patience=${KELMORA_E2E_PATIENCE:-60}
started_ms=$(($(date +%s%N) / 1000000))

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && [ -n "${work:-}" ]; then
        echo "focus: $(xdotool getactivewindow getwindowname 2>/dev/null)" >&2
        echo "named windows (id, name, map state):" >&2
        local id
        for id in $(xdotool search --name . 2>/dev/null); do
            echo "  $id \"$(xdotool getwindowname "$id" 2>/dev/null)\"" \
                "$(xwininfo -id "$id" 2>/dev/null | awk '/Map State/ {print $3}')" >&2
        done
        echo "display $DISPLAY; load: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
        tail -n 3 "$work/xvfb.log" >&2 2>/dev/null
        tail -n 5 "$work/game.log" >&2 2>/dev/null
        tail -n 3 "$work/openbox.log" >&2 2>/dev/null
    fi
    exit 1
}

check_tools() {
    local tool
    for tool in Xvfb openbox xdotool xwininfo import convert compare python3; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
    [ -x "$program" ] || fail "no program at $program"
}

cleanup() {
    local pid
    kill_ours TERM ${game_pids:-} ${wm_pid:-} ${xvfb_pid:-}
    for pid in ${game_pids:-} ${wm_pid:-} ${xvfb_pid:-}; do
        wait "$pid" 2>/dev/null
    done
    if [ -n "${KELMORA_E2E_KEEP:-}" ] && [ -d "${shots:-}" ]; then
        mkdir -p "$KELMORA_E2E_KEEP" && cp "$shots"/*.png "$KELMORA_E2E_KEEP"/ 2>/dev/null
    fi
    [ -n "${work:-}" ] && rm -rf "$work"
}

# A private X server of this size (WIDTHxHEIGHT) in $DISPLAY; $work must exist.
# The display number is ours alone: Xvfb's own choice (-displayfd) takes the lowest
# number it finds free, so test runs side by side raced for the same few numbers,
# and two runs once ended up on one display (the games of both on one screen). Each
# number from 100 on has a lock file in a folder of ours, held with flock for the
# test's life (the X server and whatever it leaves running inherit it), so no other
# run tries that number meanwhile; a number that another X server holds is passed.
# -noreset: by default the server resets when its last client leaves, and drops the
# connections that come in meanwhile; a probe that came and went just before the
# window manager connected then cost the manager its display ("Failed to open the
# display"), about one run in three on two loaded cores.
xvfb_start() {
    local locks=/tmp/kelmora-e2e-displays-$(id -u) first=$((RANDOM % 800)) i n
    mkdir -p "$locks" || fail "cannot make $locks"
    for ((i = 0; i < 800; ++i)); do
        n=$((100 + (first + i) % 800))
        exec {display_lock}>"$locks/$n"
        if flock -n "$display_lock" && [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            Xvfb ":$n" -screen 0 "$1x24" -nolisten tcp -noreset 2>"$work/xvfb.log" &
            xvfb_pid=$!
            export DISPLAY=:$n
            # Ready when it answers; a server that ends has lost the number to another.
            wait_until '! running "$xvfb_pid" || xprop -root >/dev/null 2>&1' ||
                fail "the X server on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
            running "$xvfb_pid" && return 0
            wait "$xvfb_pid" 2>/dev/null
        fi
        exec {display_lock}>&-
    done
    fail "no free display number from 100 to 899"
}

e2e_start() {
    check_tools
    work=$(mktemp -d)
    shots=$work/shots
    mkdir -p "$shots" "$work/data" "$work/runtime"
    chmod 700 "$work/runtime"
    export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
    at_exit cleanup
    xvfb_start "${e2e_screen:-1024x768}"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_ready
    record="$XDG_DATA_HOME/kelmora-typing/myscore.ini"
}

# Openbox takes the screen (_NET_SUPPORTING_WM_CHECK) well before it runs its event
# loop, and drops the map requests that come in between: on a loaded machine the
# game's window came then and was never shown or focused. The manager is ready once
# a probe window of its own is shown and focused; its map is asked again until then,
# as a dropped request is never answered. The probe then goes, and focus with it.
wm_ready() {
    wait_until 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        fail "the window manager did not take the screen"
    xmessage -title kelmora-wm-probe ready >/dev/null 2>&1 &
    local probe=$! id=
    wait_until 'id=$(xdotool search --name "^kelmora-wm-probe\$" 2>/dev/null | head -n1); [ -n "$id" ]' ||
        fail "the probe window did not come"
    wait_until 'xdotool windowmap "$id" 2>/dev/null; sleep 0.1
        [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = kelmora-wm-probe ]' ||
        fail "the window manager focused no new window"
    kill_ours TERM "$probe"
    wait "$probe" 2>/dev/null
    gone_window kelmora-wm-probe || fail "the probe window stayed"
}

game_start() {
    "$program" "$@" >>"$work/game.log" 2>&1 &
    game_pid=$!
    game_pids="${game_pids:-} $game_pid"
}

wait_window() {
    local name=$1 id=
    wait_until 'id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1); [ -n "$id" ]' ||
        return 1
    echo "$id"
}

# After game_start: the main window in $window, its client area located, the title
# picture in $top, and the title screen shown as it should be; else the test fails
# (with MESSAGE when the window does not come).
wait_title() {
    local message=${1:-no main window}
    window=$(wait_window KelmoraTyping) || fail "$message"
    locate_area "$window"
    top=$(reference top)
    wait_until '[ "$(differing "$(shot title)" "$top" 60 330 520 30)" -eq 0 ]' ||
        fail "the title screen did not come"
}

# Waits until the window titled NAME has the keyboard focus, so keys reach it.
wait_active() {
    local name=$1
    wait_until '[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$name" ]'
}

gone_window() {
    local name=$1
    wait_until '! xdotool search --name "^${name}\$" >/dev/null 2>&1'
}

# The client area is the bottom area_h rows of the window's own X window, below Qt's
# menu bar (whose height is Qt's business). A window just mapped is still being
# framed and placed by the window manager: its place counts once it holds still.
locate_area() {
    local info x y h place last= i
    for i in $(seq 60); do
        info=$(xwininfo -id "$1") || fail "no window $1"
        x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
        y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
        h=$(awk '/Height:/ {print $2}' <<<"$info")
        place="$x $y $h"
        [ "$place" = "$last" ] && break
        last=$place
        sleep 0.1
    done
    area_x=$x
    area_y=$((y + h - area_h))
}

shot() {
    import -window root -crop "${area_w}x${area_h}+${area_x}+${area_y}" +repage -quality 10 \
        "$shots/$1.png" || fail "screenshot failed"
    echo "$shots/$1.png"
}

# Films the client area, a frame as soon as the last one is taken, into $frames, in
# order, until STOP (a shell condition on the latest frame, $frame) holds: the frames
# are taken in the background and STOP is tried about once a second meanwhile, so no
# check leaves a gap in the film, and the film runs on for as long as a slow machine
# takes to get there. The film is film.py's: frames of the screen as it changes, a
# few hundredths of a second apart even on a busy machine, where a screenshot program
# started per frame missed a screen shown for one second (a countdown digit,
# "Start!!"). The checks of each frame run on the film afterwards (first_frame).
# Fails (returns 1) when STOP has not held within $patience seconds.
film() { # NAME STOP
    local end=$(($(date +%s%N) / 1000000 + ${within:-$patience} * 1000)) held=1
    film_from_start "$1" "${area_w}x${area_h}+${area_x}+${area_y}"
    while [ $(($(date +%s%N) / 1000000)) -lt "$end" ]; do
        sleep 1
        newest_frame && eval "$2" && held=0 && break
    done
    film_end
    return $held
}

# The same film for a screen that may come and go before its window is found (the
# opening wipe): film_from_start NAME films the whole screen in the background from
# then on (or the area CROP names, WxH+X+Y), and film_end stops it and crops its
# frames to the client area (located meanwhile) into $frames.
# It returns once the film has its first frame: what comes after the call is filmed.
film_from_start() { # NAME [CROP]
    film_name=$1 film_crop=${2:-} film_seen=-1
    rm -f "$work/film-end"
    # Debian's own python3 (./check installs it): a version manager's shim in its place
    # took half a second to start, seconds on a loaded machine.
    local python=/usr/bin/python3
    [ -x "$python" ] || python=python3
    "$python" "$repo/tests/e2e/film.py" "$work/$film_name" "$work/film-end" $film_crop &
    filmer=$!
    wait_until 'newest_frame || ! running "$filmer"' && newest_frame ||
        { touch "$work/film-end"; fail "the film did not start"; }
}
# The newest whole frame of the running film in $frame; false while there is none.
newest_frame() {
    while [ -e "$work/$film_name-$((film_seen + 1)).ppm" ]; do film_seen=$((film_seen + 1)); done
    [ "$film_seen" -ge 0 ] && frame=$work/$film_name-$film_seen.ppm
}
film_end() {
    local i=0
    touch "$work/film-end"
    wait "$filmer" || fail "the film failed"
    frames=()
    while [ -e "$work/$film_name-$i.ppm" ]; do
        frame=$work/$film_name-$i.ppm
        [ -n "$film_crop" ] ||
            mogrify -crop "${area_w}x${area_h}+${area_x}+${area_y}" +repage "$frame"
        frames+=("$frame")
        i=$((i + 1))
    done
}

# The first frame of the film, from index $found on, for which CHECK holds with the
# frame's path in $frame: sets $found to its index and keeps it in the shots as NAME.
first_frame() { # NAME CHECK
    local i
    for ((i = ${found:-0}; i < ${#frames[@]}; ++i)); do
        frame=${frames[$i]}
        if eval "$2"; then
            found=$i
            convert "$frame" "$shots/$1.png"
            return 0
        fi
    done
    return 1
}

# Keys to the game: xdotool types into the focused window (the Wine lib hands them to
# Wine's desktop window instead).
keys() {
    xdotool key "$@"
}

# Every letter and digit, in the order the game tests type them: a phrase may start
# with any of them.
all_keys="a i u e o k s t n h m y r w g z d b p j f c v q x l 1 2 3 4 5 6 7 8 9 0"

# After Enter on the title: the wipe, an orange digit in rcCountdown (150,150)-(490,190)
# over the bare play picture GAME, then "Start!!" in red there, in that order on a
# film of the first seconds; then the play screen's orange romaji prompt in rcRomaji
# (0,110)-(640,170).
countdown_to_play() { # GAME
    local game=$1
    # Filmed until the play screen's prompt shows: the wipe, the digits and "Start!!"
    # all come before it.
    film start '[ "$(added_colour "$frame" "$game" 0 110 634 60 255 150 0)" -ge 100 ]' ||
        fail "no orange romaji prompt after Enter"
    found=0
    first_frame closing 'between "$(black_share "$frame")" 0.05 1.01' || fail "Enter started no wipe"
    first_frame countdown '[ "$(added_colour "$frame" "$game" 150 150 340 40 255 150 0)" -ge 40 ]' ||
        fail "no orange countdown digit"
    # A digit's first frame can be taken between two updates of the screen (seen once
    # under Wine: 634 pixels, one row of the client area, not yet the play picture's): a
    # frame of the digit over the bare picture must follow.
    first_frame countdown '[ "$(added_colour "$frame" "$game" 150 150 340 40 255 150 0)" -ge 40 ] &&
        [ "$(differing "$frame" "$game" 150 150 340 40)" -eq 0 ]' ||
        fail "$(differing "$shots/countdown.png" "$game" 150 150 340 40) pixels outside the countdown differ from the play picture"
    first_frame start '[ "$(added_colour "$frame" "$game" 150 150 340 40 255 0 0)" -ge 40 ]' ||
        fail "no red Start!!"
    wait_until '[ "$(added_colour "$(shot playing)" "$game" 0 110 634 60 255 150 0)" -ge 100 ]' ||
        fail "no orange romaji prompt"
}

# Keys of $all_keys until one is right (blue in rcTyped (0,170)-(640,230)) and one is
# wrong (red in rcReaction (340,320)-(540,350)) over the play picture GAME. Sets $blue,
# the echo's blue pixels.
right_and_wrong_key() { # GAME
    local game=$1 letter img now correct=0 missed=0
    blue=0
    for letter in $all_keys; do
        keys "$letter"
        sleep 0.15
        img=$(shot "typed-$letter")
        now=$(added_colour "$img" "$game" 0 170 634 60 0 0 255)
        if [ "$now" -gt "$blue" ]; then
            correct=1
            blue=$now
        elif [ "$(added_colour "$img" "$game" 340 320 200 30 255 0 0)" -ge 30 ]; then
            missed=1
            cp "$img" "$shots/miss.png"
        fi
        [ "$correct" -eq 1 ] && [ "$missed" -eq 1 ] && break
    done
    [ "$correct" -eq 1 ] || fail "no typed letter showed in the blue echo"
    [ "$missed" -eq 1 ] || fail "no wrong letter brought the red MISS!"
}

# Types KEYS one a fifth of a second apart with TYPE_ONE (a command given one key)
# while the play screen (over the picture GAME) is filmed, until a second after the
# last key; then fails on
# a frame with the red "MISS!" in rcReaction (340,320)-(540,350), or when no frame
# shows the blue echo in rcTyped (0,170)-(640,230).
type_without_miss() { # GAME TYPE_ONE KEYS
    local game=$1 type_one=$2 keys=$3 i typist
    (
        for ((i = 0; i < ${#keys}; ++i)); do
            $type_one "${keys:$i:1}"
            sleep 0.2
        done
        sleep 1 # the last key's echo is filmed too
    ) &
    typist=$!
    film typing '! running "$typist"' || fail "typing $keys took over $patience s"
    wait "$typist"
    found=0
    first_frame miss '[ "$(added_colour "$frame" "$game" 340 320 200 30 255 0 0)" -ge 30 ]' &&
        fail "a key of $keys brought the red MISS! ($shots/miss.png)"
    found=0
    first_frame echo '[ "$(added_colour "$frame" "$game" 0 170 634 60 0 0 255)" -ge 200 ]' ||
        fail "the keys $keys showed no blue echo"
}

# Space on the title brings the records screen: its picture outside the texts
# (30,80)-(610,380) shot as NAME; prints the gold pixels of the high score in
# rcHiScore (30,310)-(610,340). Fails (returns 1) when the screen does not come.
records_gold() { # NAME
    local name=$1 hiscore
    hiscore=$(reference hiscore)
    keys space
    wait_until '[ "$(differing "$(shot "$name")" "$hiscore" 30 80 580 300)" -eq 0 ]' || return 1
    added_colour "$shots/$name.png" "$hiscore" 30 310 580 30 255 200 0
}

screen_shot() {
    import -window root "$shots/$1.png" || fail "screenshot failed"
    echo "$shots/$1.png"
}

# A background picture cropped to the client area.
reference() {
    local out=$work/ref-$1.png
    [ -f "$out" ] || convert "$repo/res/$1.bmp" -crop "${area_w}x${area_h}+0+0" +repage "$out"
    echo "$out"
}

count_colour() {
    local img=$1 x=$2 y=$3 w=$4 h=$5 colour="rgb($6,$7,$8)"
    convert "$img" -crop "${w}x${h}+${x}+${y}" +repage -fuzz 20% \
        -fill black +opaque "$colour" -fill white -opaque "$colour" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Pixels of the colour that the shot has in the rectangle beyond what the picture has.
added_colour() {
    local img=$1 ref=$2
    shift 2
    echo $(($(count_colour "$img" "$@") - $(count_colour "$ref" "$@")))
}

black_share() {
    convert "$1" -fill white +opaque black -format '%[fx:1-mean]' info:
}

differing() {
    local img=$1 ref=$2
    if [ $# -ge 6 ]; then
        local box="rectangle $3,$4 $(($3 + $5 - 1)),$(($4 + $6 - 1))"
        convert "$img" -fill magenta -draw "$box" "$work/a.png"
        convert "$ref" -fill magenta -draw "$box" "$work/b.png"
        img=$work/a.png ref=$work/b.png
    fi
    compare -metric AE "$img" "$ref" null: 2>&1 | awk '{printf "%d\n", $1}'
}

# Pixels that differ inside the rectangle.
differing_in() {
    local crop="${5}x${6}+${3}+${4}"
    convert "$1" -crop "$crop" +repage "$work/a.png"
    convert "$2" -crop "$crop" +repage "$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | awk '{printf "%d\n", $1}'
}

# Whether a floating-point share lies strictly between two bounds.
between() {
    awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v > lo && v < hi) }'
}

# Whether PID is a child of this shell that runs (an exited child waiting to be
# reaped does not). Pids wrap within a minute or two on a busy machine: a pid that
# ended and was reaped may be another test's X server or game by now, so only our
# own children count, and only they are signalled (kill_ours).
running() {
    awk -v shell=$$ '$1 == "State:" { zombie = $2 == "Z" } $1 == "PPid:" { parent = $2 }
        END { exit !(parent == shell && !zombie) }' "/proc/$1/status" 2>/dev/null
}

# Sends SIGNAL to those of the PIDs that still run as children of this shell.
kill_ours() { # SIGNAL PID...
    local signal=$1 pid
    shift
    for pid in "$@"; do
        running "$pid" && kill "-$signal" "$pid" 2>/dev/null
    done
    return 0
}

# The test's EXIT trap, FUNCTION, run by the test's own shell alone. bash forks a
# background child (a subshell, or a command not yet started) with the traps still
# set, and a signal that ends it before it has run its command runs the trap there:
# a watchdog ended just after it began ran the cleanup beside the test, which then
# lost its X server, its games and its folder mid-run (seen on loaded machines as a
# records file missing after exit 0, and "no window after the restart").
at_exit() { # FUNCTION
    trap '[ "$BASHPID" = "$$" ] && '"$1" EXIT
}

# A reaped child's pid may be reused: cleanup must not signal it any more.
forget_pid() {
    game_pids=$(tr ' ' '\n' <<<"${game_pids:-}" | grep -vx "$1" | tr '\n' ' ')
}

# Waits for the program to end (else it is killed and the test fails); sets exit_code.
wait_exit() {
    local pid=$1
    rm -f "$work/timed-out"
    (
        sleep "$patience"
        running "$pid" && touch "$work/timed-out" && kill_ours KILL "$pid"
    ) >/dev/null 2>&1 &
    local watchdog=$!
    wait "$pid"
    exit_code=$?
    forget_pid "$pid"
    kill_ours TERM "$watchdog"
    wait "$watchdog" 2>/dev/null
    [ -e "$work/timed-out" ] && fail "the program (pid $pid) did not exit within $patience s"
    return 0
}

# Waits until CHECK (a shell condition) holds, trying every 50 ms, for $patience
# seconds of wall time (or $within when the caller sets it): a check that takes
# screenshots is slow on a loaded machine, so the tries are not counted.
wait_until() {
    local end=$(($(date +%s%N) / 1000000 + ${within:-$patience} * 1000))
    waiting_at
    while :; do
        eval "$1" && return 0
        [ $(($(date +%s%N) / 1000000)) -lt "$end" ] || return 1
        sleep 0.05
    done
}

# A line on stderr (some waits answer on stdout) for each wait: the seconds since the
# test began, and the script's line and the call there that waits. ctest ends a test
# that outlasts its timeout without a word from it; this says how far it came.
waiting_at() {
    local n=${#BASH_LINENO[@]}
    echo "[$((($(date +%s%N) / 1000000 - started_ms) / 1000)) s] waiting:" \
        "${BASH_SOURCE[n - 1]##*/} line ${BASH_LINENO[n - 2]}, ${FUNCNAME[n - 2]}" >&2
}
