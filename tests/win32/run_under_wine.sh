#!/bin/bash
# Runs a Windows test program under Wine on a private X server (a window needs one),
# in $WINEPREFIX when set, else in a fresh prefix of its own; passes its exit code on.
. "$(dirname "$0")/../e2e-windows/lib.sh"
wine_start
(cd "$app" && wine kelmora-typing.exe) # the program, copied there by wine_start
