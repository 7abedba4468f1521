#!/usr/bin/env bash
# Every C++ file the project tracks is laid out as the project's .clang-format says.
set -u
cd "$1"
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 1; }
bad=0
for f in $(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h'); do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || { echo "not formatted: $f"; bad=1; }
done
exit $bad
