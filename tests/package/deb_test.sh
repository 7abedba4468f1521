#!/bin/bash
# The Debian package of a build tree: cpack makes it, it holds the installed files
# and nothing else, its version is the project's, its dependencies name the Qt and
# sound libraries (found by dpkg-shlibdeps) and the IPA fonts, and lintian reports
# no error. Skipped (77) without lintian or dpkg-shlibdeps.
#   deb_test.sh BUILD_DIR PROJECT VERSION
set -u
build=$1 version=$3
for tool in lintian dpkg-deb dpkg-shlibdeps cpack; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
fail() { echo "FAIL: $*" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; fail "cpack failed"; }
deb=$out/kelmora-typing_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$out"; fail "no $deb"; }
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

app=io.github.kelmora.KelmoraTyping
expected="./usr/bin/kelmora-typing
./usr/share/applications/$app.desktop
./usr/share/metainfo/$app.metainfo.xml
./usr/share/man/man6/kelmora-typing.6.gz
./usr/share/doc/kelmora-typing/copyright
./usr/share/doc/kelmora-typing/changelog.gz"
for size in 16 32 48 64 128 256; do
    expected+=$'\n'"./usr/share/icons/hicolor/${size}x${size}/apps/kelmora-typing.png"
done
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
echo "files:"$'\n'"$files"
[ "$files" = "$(sort <<<"$expected")" ] || fail "the files differ from the install rules' list"
dpkg-deb -c "$deb" | awk '{print $2}' | grep -qv '^root/root$' && fail "a file not owned by root"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in fonts-ipafont-gothic fonts-ipafont-mincho libqt6widgets6 libqt6gui6 libc6; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package"
done
# The sound library is opened at the first miss, when it is there.
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -qE "(^|, )libcanberra0( |,|$)" <<<"$recommends" || fail "Recommends lacks libcanberra0"
dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/metainfo/$app.metainfo.xml" |
    grep -q "<release version=\"$version\"" || fail "the metadata's release is not $version"

echo "lintian:"
lintian --fail-on error --display-level '>=warning' "$deb" || fail "lintian reports errors"
echo "lintian: no errors"
