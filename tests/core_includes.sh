#!/usr/bin/env bash
# The include graph of src, folder by folder.
#
# The core knows no operating system, and its folders are floors: each includes the
# standard library, platform/platform.h, its own headers and those of the floors
# below it, never a floor above or beside it. Top to bottom:
#   app              start-up, the window procedure and screen machine, the menu
#   view             the painters and the wipe (they run the clock at paint time)
#   game             the judge, the clock, the phrases
#   records          the records file and the reset
#   layout, state    the ground floor, beside the contract
# A backend (src/platform/<name>) includes of the project's headers only the
# contract, the shared Windows model (src/platform/model), the INI code
# (src/platform/ini) and its own files, beside what its toolkit and system give;
# never the core: events reach the core through the window class's procedure. The
# INI code and the model include the contract and their own files; the contract
# only the standard library.
set -u
cd "$1" || exit 2

declare -A below=(
    [app]="view game records layout state"
    [view]="game records layout state"
    [game]="records layout state"
    [records]="layout state"
    [layout]=""
    [state]=""
)
shared="ini model" # src/platform folders that every backend may include

bad=()
complain() { bad+=("$1: #include <$2>: $3"); }

standard() { [[ $1 =~ ^c?[a-z_]+$ ]]; }

checkCore() { # file folder header
    local file=$1 folder=$2 header=$3 top=${3%%/*}
    if [[ $header != */* ]]; then
        standard "$header" || complain "$file" "$header" "the core includes the standard library, not this"
    elif [ "$header" = platform/platform.h ] || [ "$top" = "$folder" ]; then
        :
    elif [[ " ${below[$folder]} " == *" $top "* ]]; then
        [[ $header =~ ^$top/[a-z_]+\.h$ ]] || complain "$file" "$header" "not a header of $top"
    elif [ -n "${below[$top]+x}" ]; then
        if [ -z "${below[$folder]}" ]; then
            complain "$file" "$header" "$folder is on the ground floor: it includes no other"
        else
            complain "$file" "$header" "$folder includes only the floors below: ${below[$folder]}"
        fi
    else
        complain "$file" "$header" "the core includes only its own headers and platform.h"
    fi
}

checkPlatform() { # file folder header (folder: ini, model or a backend's name)
    local file=$1 folder=$2 header=$3 top=${3%%/*}
    [[ $header == */* ]] || return 0 # its own files, its system's and its toolkit's
    if [ -n "${below[$top]+x}" ]; then
        complain "$file" "$header" "src/platform/$folder never includes the core"
    elif [ "$top" = platform ] && [ "$header" != platform/platform.h ]; then
        local part=${header#platform/}
        part=${part%%/*}
        if [ "$part" != "$folder" ] && { [[ " $shared " != *" $part "* ]] ||
            [[ " $shared " == *" $folder "* ]]; }; then
            complain "$file" "$header" "src/platform/$folder includes only the contract, $(
                [[ " $shared " == *" $folder "* ]] || echo "src/platform/ini and model, ")its own files"
        fi
    fi
}

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"]'
while IFS=: read -r file _ line; do
    [[ $line =~ $include ]] || continue
    header=${BASH_REMATCH[1]}
    rest=${file#src/}
    folder=${rest%%/*}
    if [ "$rest" = platform/platform.h ]; then
        standard "$header" || complain "$file" "$header" "the contract includes only the standard library"
    elif [ -n "${below[$folder]+x}" ]; then
        checkCore "$file" "$folder" "$header"
    elif [ "$folder" = platform ]; then
        sub=${rest#platform/}
        checkPlatform "$file" "${sub%%/*}" "$header"
    else
        complain "$file" "$header" "src/$folder is no floor of the core nor a backend"
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src)

if [ ${#bad[@]} -gt 0 ]; then
    echo "includes that break the layers:"
    printf '  %s\n' "${bad[@]}"
    exit 1
fi
echo "includes: the core's floors include only downward (app, view, game, records, then"
echo "layout and state), platform.h and the standard library; backends only the contract,"
echo "src/platform/ini and model, their own files and their toolkit's"
