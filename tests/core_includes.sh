#!/usr/bin/env bash
# The core knows no operating system: it includes its own headers, platform.h
# and the standard library, nothing else.
set -u
cd "$1"
bad=$(grep -rhoE '^#include *[<"][^>"]+[>"]' src/app src/game src/view src/records src/layout src/state |
    sed -E 's/^#include *[<"]([^>"]+)[>"]/\1/' | sort -u |
    grep -vE '^(app|game|view|records|layout|state)/[a-z_]+\.h$|^platform/platform\.h$|^c?[a-z_]+$')
if [ -n "$bad" ]; then
    echo "the core includes headers it must not:"
    echo "$bad"
    exit 1
fi
echo "core includes: only its own headers, platform.h and the standard library"
