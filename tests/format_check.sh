#!/usr/bin/env bash
# Every C++ file the project tracks is laid out as the project's .clang-format says.
# The layout is pinned to clang-format 14 (Debian 12's): other major versions lay
# some constructs out differently, so with one of them the test is skipped (77).
set -u
cd "$1"
format=
for candidate in clang-format-14 clang-format; do
    command -v "$candidate" >/dev/null || continue
    version=$("$candidate" --version | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')
    [ "$version" = 14 ] && { format=$candidate; break; }
done
if [ -z "$format" ]; then
    if command -v clang-format >/dev/null; then
        echo "skipped: clang-format $(clang-format --version | sed -n 's/.*version \([0-9.]*\).*/\1/p') is installed; the layout is pinned to clang-format 14 (Debian 12)"
    else
        echo "skipped: clang-format 14 is not installed"
    fi
    exit 77
fi
bad=0
for f in $(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h'); do
    "$format" --dry-run --Werror "$f" >/dev/null 2>&1 || { echo "not formatted: $f"; bad=1; }
done
exit $bad
