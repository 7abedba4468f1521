# Shared by the Windows end-to-end scripts: the real kelmora-typing.exe under Wine,
# in a Wine virtual desktop on a private X server, checked by pixels against the
# pictures. Builds on tests/e2e/lib.sh (pixel and waiting helpers). Source it with the
# .exe's path as $1.
#   wine_start              X server, the Wine prefix ($WINEPREFIX when set, else a
#                           fresh one of its own), a folder holding a copy of the .exe
#   wine_start_own          the same, always with a fresh prefix of its own
#   game_start [args]       the .exe under Wine in the background; its pid in $game_pid
#   locate_area WINDOW      sets area_x, area_y: the client area on the screen
#   keys KEY...             keys to the program (through the Wine desktop window)
#   menu_rows IMG X Y W H   the text rows of an open drop-down: B enabled, G grayed
#   drop_down NAME BAR-X POPUP-X   opens, reads ($rows) and closes one drop-down
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

# What Wine's fixed frame, caption and menu bar leave of a 640 by 480 window.
area_w=634
area_h=436
border=3 # the frame's width (film and first_frame use $frame)

check_tools() {
    local tool
    for tool in Xvfb xdotool xwininfo import convert compare python3 wine wineboot wineserver; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
    [ -f "$program" ] || fail "no program at $program"
}

cleanup() {
    local pid
    kill_ours TERM ${game_pids:-}
    # The prefix's wineserver and desktop belong to this X server: end them with it.
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k >/dev/null 2>&1
        wineserver -w >/dev/null 2>&1
    fi
    # Only what still runs: wineserver -k has ended the games, and their pids may be
    # another test's by now.
    kill_ours TERM ${game_pids:-} ${xvfb_pid:-}
    for pid in ${game_pids:-} ${xvfb_pid:-}; do
        wait "$pid" 2>/dev/null
    done
    if [ -n "${KELMORA_E2E_KEEP:-}" ] && [ -d "${shots:-}" ]; then
        local keep
        keep=$KELMORA_E2E_KEEP/$(basename "$0" .sh)
        mkdir -p "$keep" && cp "$shots"/*.png "$work"/game.log "$keep"/ 2>/dev/null
    fi
    [ -n "${work:-}" ] && rm -rf "$work"
}

wine_start() {
    check_tools
    work=$(mktemp -d)
    shots=$work/shots
    app=$work/app
    mkdir -p "$shots" "$app"
    cp "$program" "$app/kelmora-typing.exe"
    at_exit cleanup
    xvfb_start 1024x768
    . "$repo/tools/wine-prefix.sh"
    if [ -z "${WINEPREFIX:-}" ] || [ "${own_prefix:-}" = 1 ]; then
        wine_prefix "$work/prefix" # inside $work: deleted with it
    fi
    [ -f "$WINEPREFIX/user.reg" ] || fail "no Wine prefix at $WINEPREFIX"
    wineserver -k >/dev/null 2>&1 # one left by an earlier test on another X server
    wineserver -w >/dev/null 2>&1
    record="$app/myscore.ini"
}

wine_start_own() {
    own_prefix=1
    wine_start
}

game_start() {
    (cd "$app" && exec wine kelmora-typing.exe "$@") >>"$work/game.log" 2>&1 &
    game_pid=$!
    game_pids="${game_pids:-} $game_pid"
}

# Wine's windows have no window manager to focus them: the keys go to the desktop
# window, which hands them to its active window.
keys() {
    local desktop
    desktop=$(xdotool search --onlyvisible --name 'Wine desktop' 2>/dev/null | head -n1)
    [ -n "$desktop" ] && xdotool windowfocus "$desktop" 2>/dev/null
    xdotool key --delay 30 "$@"
}

# Esc, then Yes (Return) in the close question, and waits for the program PID (the
# game's by default) to end: sets $exit_code.
esc_yes() { # [PID]
    keys Escape
    wait_window "鯖にも事情ってもんが…" >/dev/null || fail "Esc brought no close confirmation"
    keys Return
    wait_exit "${1:-$game_pid}"
}

locate_area() {
    local info
    info=$(xwininfo -id "$1") || fail "no window $1"
    local x y h
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    win_x=$x
    win_y=$y
    area_x=$((x + border))
    area_y=$((y + h - border - area_h))
}

# Pixels of exactly that colour in the rectangle: all of them less those that differ
# from a plain field of it.
count_exact() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "$work/exact.png"
    local differ
    differ=$(compare -metric AE "$work/exact.png" -size "${4}x${5}" "xc:rgb($6,$7,$8)" null: 2>&1 |
        awk '{printf "%d", $1}')
    echo $(($4 * $5 - differ))
}

# The drop-down's rows of text, top to bottom: B for black (enabled) text, G for
# Wine's gray text (128,128,128); borders and separators are no text, and a gap
# of up to three rows (an underlined mnemonic) stays within one row of text.
menu_rows() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage txt:- | awk -F'[ ,:]+' '
        NR > 1 {
            y = $2
            if ($0 ~ /#000000/) black[y]++
            else if ($0 ~ /#808080/) grey[y]++
            if (y > last) last = y
        }
        END {
            run = ""; gap = 99
            for (y = 0; y <= last; y++) {
                kind = ""
                if (black[y] >= 2) kind = "B"
                else if (grey[y] >= 2 && grey[y] < 60) kind = "G"
                if (kind == "") { gap++; continue }
                if (kind != run || gap > 3) out = out kind
                run = kind; gap = 0
            }
            print out
        }'
}

# Opens a drop-down with a click on the bar (BAR-X from the window's left), reads its
# rows (from POPUP-X) into $rows once it shows two rows of text, and closes it with
# Esc twice (the drop-down, then the bar). Sets bar_y, the menu bar's top row.
drop_down() { # SHOT-NAME BAR-X POPUP-X
    local name=$1 popup_x=$3
    bar_y=$((area_y - 19))
    xdotool mousemove $((win_x + $2)) $((bar_y + 9)) click 1
    rows=
    wait_until 'import -window root "$shots/$name.png" &&
        rows=$(menu_rows "$shots/$name.png" $((win_x + popup_x)) $((bar_y + 22)) 120 45) &&
        [ ${#rows} -ge 2 ]' || fail "the drop-down of $name did not open (rows '$rows')"
    keys Escape Escape
    sleep 0.3
}
