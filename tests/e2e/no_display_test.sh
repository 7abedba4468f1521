#!/bin/bash
# Without a display, or with one that cannot be reached, the program says so in one
# line on standard error and exits with 1, instead of Qt's abort.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

check() {
    local what=$1
    shift
    env "$@" XDG_RUNTIME_DIR="$work" XDG_DATA_HOME="$work" "$program" >"$work/out" 2>"$work/err"
    local code=$?
    [ "$code" -eq 1 ] || fail "$what: exit code $code"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: stderr was: $(cat "$work/err")"
    grep -q '^kelmora-typing: .*display' "$work/err" || fail "$what: $(cat "$work/err")"
    echo "$what: $(cat "$work/err")"
}

check "no display" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
# A display number nothing listens on (no socket of that name exists).
n=97
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
check "unreachable display" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$n
