#!/bin/bash
# Records files the game did not write, under Wine, each started and closed with Esc
# and Yes (which saves both records):
#  - saved by Notepad as "Unicode" (UTF-16, little- and big-endian): the records
#    screen shows its high score, and the file stays UTF-16 in its byte order;
#  - a value in single quotes: read without them;
#  - a folder in the file's place at start, the file back before the close: the file
#    is not written over, and standard error says why;
#  - the .exe's folder and AppData's both unwritable (immutable): the reason is the
#    real one, not "File exists.";
#  - a symbolic link that leads nowhere: left a link, and standard error says so.
. "$(dirname "$0")/lib.sh"
wine_start

records=$'[myHiscore]\r\n0=99999\r\n1=321\r\n'
utf16() { # BYTE-ORDER TEXT
    if [ "$1" = le ]; then printf '\xff\xfe'; else printf '\xfe\xff'; fi
    printf '%s' "$2" | iconv -f ASCII -t "UTF-16${1^^}"
}
start_and_close() {
    game_start
    window=$(wait_window KelmoraTyping) || fail "no main window ($1)"
    esc_yes
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code ($1)"
}

for order in le be; do
    utf16 $order "$records" >"$record"
    game_start
    wait_title "no main window (UTF-16 $order)"
    gold=$(records_gold records-utf16-$order) || fail "the records screen did not come (UTF-16 $order)"
    [ "$gold" -ge 40 ] || fail "the records screen shows no high score (UTF-16 $order)"
    esc_yes
    cmp -s "$record" <(utf16 $order "$records") ||
        fail "the UTF-16 $order file was not kept: $(od -c "$record" | head -n 4)"
    echo "UTF-16 $order: read ($gold gold pixels of the high score line) and kept"
done

printf "[myHiscore]\r\n0='99999'\r\n1=321\r\n" >"$record"
start_and_close "single quotes"
cmp -s "$record" <(printf '%s' "$records") || fail "the quoted record was lost: $(cat "$record")"
echo "single quotes: read as 99999"

rm -f "$record"
mkdir "$record"
: >"$work/game.log"
game_start
window=$(wait_window KelmoraTyping) || fail "no main window (unreadable)"
rmdir "$record"
printf '%s' "$records" >"$record"
esc_yes
cmp -s "$record" <(printf '%s' "$records") || fail "a file unread at start was written over"
grep -aq 'myscore\.ini: left as it was: it could not be read before' "$work/game.log" ||
    fail "no line on standard error for the unread file: $(tail -n 3 "$work/game.log")"
echo "unreadable at start: left as it was"

appdata=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming 2>/dev/null | head -n1)
[ -n "$appdata" ] || fail "the prefix has no AppData\\Roaming folder"
rm -f "$record"
mkdir -p "$appdata/KelmoraTyping"
rm -f "$appdata/KelmoraTyping/myscore.ini"
if chattr +i "$app" "$appdata/KelmoraTyping" 2>/dev/null; then
    unlock() { chattr -i "$app" "$appdata/KelmoraTyping" 2>/dev/null; cleanup; }
    at_exit unlock
    : >"$work/game.log"
    start_and_close "both folders unwritable"
    chattr -i "$app" "$appdata/KelmoraTyping"
    line=$(grep -a 'myscore\.ini: ' "$work/game.log" | head -n1)
    [ -n "$line" ] || fail "no failure line with both folders unwritable"
    case $line in
    *'File exists'*) fail "the wrong reason: $line" ;;
    *'AppData\Roaming\KelmoraTyping\myscore.ini: '?*) ;;
    *) fail "the failure line names no file and reason: $line" ;;
    esac
    echo "both folders unwritable: $line"
else
    echo "both folders unwritable: not tried (cannot set the immutable attribute)"
fi

rm -rf "$record"
ln -s "$work/gone/myscore.ini" "$record"
: >"$work/game.log"
start_and_close "dangling link"
[ -L "$record" ] || fail "the link that led nowhere was replaced"
grep -aq 'myscore\.ini: a symbolic link that leads nowhere' "$work/game.log" ||
    fail "no line on standard error for the link: $(tail -n 3 "$work/game.log")"
echo "dangling link: left, and told"
