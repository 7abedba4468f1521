# Sourced by ./play --windows and ./check: a Wine prefix of the project's own, never
# the user's. wine_prefix DIR makes DIR a fresh prefix (about 5 s; what DIR held is
# removed) and exports WINEPREFIX; the Japanese faces Windows registers are mapped to
# the IPA fonts, and every program runs in a 1024x768 virtual desktop (without a
# window manager Wine draws no title bars and delivers keys late).
export WINEDEBUG=-all                 # no "wine32 is missing" hint
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko prompt
wine_prefix() {
    [ -n "$1" ] || { echo "wine_prefix: no folder named" >&2; return 1; }
    export WINEPREFIX=$1
    # wineboot may give up half-way on a loaded machine, and a prefix it left without
    # its system DLLs cannot be mended (every program, wineboot too, then meets "could
    # not load kernel32.dll"): each try starts from an empty folder.
    local try said made=
    for try in 1 2 3; do
        wineserver -k >/dev/null 2>&1 || true
        rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX"
        said=$(wineboot -i 2>&1) && wineserver -w >/dev/null 2>&1 &&
            [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ] && made=1 && break
    done
    if [ -z "$made" ]; then
        echo "wine_prefix: no Wine prefix made in $WINEPREFIX after three tries; wineboot said:" >&2
        echo "$said" >&2
        return 1
    fi
    # The names a Japanese Windows registers (and their English names), never the
    # game's own spellings: the game finds the faces as it would on Windows.
    local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
    local face
    for face in "MS Gothic" "MS UI Gothic" "MS PGothic" "ＭＳ ゴシック" "ＭＳ Ｐゴシック"; do
        wine reg add "$key" /v "$face" /t REG_SZ /d IPAGothic /f >/dev/null
    done
    for face in "MS Mincho" "MS PMincho" "ＭＳ 明朝" "ＭＳ Ｐ明朝"; do
        wine reg add "$key" /v "$face" /t REG_SZ /d IPAMincho /f >/dev/null
    done
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f >/dev/null
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1024x768 /f \
        >/dev/null
    # The desktop wineboot started ignores settings made after it: start afresh.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
}
