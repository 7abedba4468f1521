#!/bin/bash
# The literal rewriting gives the browser build the same bytes as g++'s
# -fexec-charset=CP932: every core file, compiled both ways by g++, makes
# byte-identical objects. Also: a literal with no CP932 code is refused.
set -euo pipefail
repo=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/orig" "$work/conv"
for part in state layout records game view app; do
    cp -r "$repo/src/$part" "$work/orig/"
    python3 "$repo/tools/cp932_literals.py" --tree "$repo/src/$part" "$work/conv/$part"
done
mkdir -p "$work/orig/platform" "$work/conv/platform"
cp "$repo/src/platform/platform.h" "$work/orig/platform/"
cp "$repo/src/platform/platform.h" "$work/conv/platform/"

flags=(-std=c++20 -O2 -ffp-contract=off -finput-charset=UTF-8 -c)
files=0
failed=0
for source in "$work"/orig/{state,layout,records,game,view,app}/*.cpp; do
    rel=${source#"$work/orig/"}
    # Same folder name and file name both ways, so no path in the object differs.
    (cd "$work/orig" && g++ "${flags[@]}" -fexec-charset=CP932 -I. "$rel" -o "$rel.o") &
    (cd "$work/conv" && g++ "${flags[@]}" -I. "$rel" -o "$rel.o") &
    wait %1 || exit 1
    wait %2 || exit 1
    files=$((files + 1))
    if ! cmp -s "$work/orig/$rel.o" "$work/conv/$rel.o"; then
        echo "FAIL: $rel: the rewritten source gives another object" >&2
        failed=$((failed + 1))
    fi
done
[ "$files" -gt 0 ] || { echo "FAIL: no core file found" >&2; exit 1; }

# The rewritten source really is escaped (no UTF-8 byte left inside a literal), and
# comments stay as written.
printf '// 日本語\nconst char* t = "あ\\n\\u3000";\nchar c = '"'"'x'"'"';\n' >"$work/sample.cpp"
python3 "$repo/tools/cp932_literals.py" "$work/sample.cpp" "$work/sample.out.cpp"
expected=$(printf '// 日本語\nconst char* t = "\\202\\240\\n\\201\\100";\nchar c = '"'"'x'"'"';\n')
[ "$(cat "$work/sample.out.cpp")" = "$expected" ] || {
    echo "FAIL: sample rewritten as:" >&2
    cat "$work/sample.out.cpp" >&2
    failed=$((failed + 1))
}
printf 'const char* t = "\xe2\x82\xac";\n' >"$work/euro.cpp" # the euro sign: not in CP932
if python3 "$repo/tools/cp932_literals.py" "$work/euro.cpp" "$work/euro.out.cpp" 2>"$work/err"; then
    echo "FAIL: a character with no CP932 code was accepted" >&2
    failed=$((failed + 1))
fi
grep -q "euro.cpp:1" "$work/err" || { echo "FAIL: the refusal names no line" >&2; failed=$((failed + 1)); }

[ "$failed" -eq 0 ] || exit 1
echo "$files core files: identical objects"
