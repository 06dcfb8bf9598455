#!/bin/sh
# Checks the Debian package that install_package.sh built: it holds the game's files and documents
# and nothing else (no tests, tools or benchmarks), its control fields and the dependencies found from the
# program's libraries, and the unpacked tree passes the AppStream validator with its desktop entry.
# usage: check_package_contents.sh <folder with the .deb> <version> <maintainer> <icon sizes...>
set -eu
version=$2 maintainer=$3
folder=$1
shift 3
sizes=$*
set -- "$folder"/quorrin_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then echo "expected one quorrin_*.deb" >&2; exit 1; fi
deb=$1
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expected="./usr/games/quorrin
./usr/libexec/quorrin/quorrin
./usr/share/applications/io.github.quorrin.Quorrin.desktop
./usr/share/doc/quorrin/changelog.gz
./usr/share/doc/quorrin/copyright
./usr/share/games/quorrin/textures/tea.bmp
./usr/share/games/quorrin/textures/wall.bmp
./usr/share/man/man6/quorrin.6.gz
./usr/share/metainfo/io.github.quorrin.Quorrin.metainfo.xml"
for size in $sizes; do
  expected="$expected
./usr/share/icons/hicolor/${size}x$size/apps/quorrin.png"
done
printf '%s\n' "$expected" | LC_ALL=C sort >"$scratch/expected"
# Everything but folders, by path (the sixth column of the listing).
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort >"$scratch/files"
diff -u "$scratch/expected" "$scratch/files" || fail "the package's files differ from the game's (above)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quorrin ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer: $(field Maintainer), not $maintainer"
# The dependencies' package names, alternatives included.
depends=$(field Depends | tr ',|' '\n' | sed 's/^ *//; s/[ (].*//')
# Named by hand (fonts, libGL for SDL, Mesa's drivers) and found by dpkg-shlibdeps (the rest).
for package in fonts-dejavu-core libgl1 libgl1-mesa-dri libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 \
  libglu1-mesa libx11-6 libc6 libstdc++6; do
  printf '%s\n' "$depends" | grep -qx "$package" || fail "Depends lacks $package: $(field Depends)"
done

tree=$scratch/tree
dpkg-deb -x "$deb" "$tree"
# The desktops ask for 48 first.
printf ' %s ' "$sizes" | grep -q ' 48 ' || fail "no 48 x 48 icon among the sizes: $sizes"
for size in $sizes; do
  icon=$tree/usr/share/icons/hicolor/${size}x$size/apps/quorrin.png
  file -b "$icon" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "icon $size: $(file -b "$icon")"
done
file -b "$tree/usr/libexec/quorrin/quorrin" | grep -q 'ELF.*, stripped' || fail "the program is not a stripped ELF file"
# The documents: the licence in Debian's machine-readable form, naming MIT (Expat); a changelog
# entry for this version; the manual page, all compressed as Debian wants.
copyright=$tree/usr/share/doc/quorrin/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no MIT (Expat) licence"
zcat "$tree/usr/share/doc/quorrin/changelog.gz" | head -n 1 | grep -qF "quorrin ($version) " ||
  fail "the changelog's first entry is not for $version"
zcat "$tree/usr/share/doc/quorrin/changelog.gz" | grep -qF -- " -- $maintainer  " ||
  fail "the changelog's entry is not signed by $maintainer"
# The AppStream metadata names this release, with a date.
grep -Eq "<release version=\"$(printf '%s' "$version" | sed 's/\./\\./g')\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"" \
  "$tree/usr/share/metainfo/io.github.quorrin.Quorrin.metainfo.xml" || fail "the AppStream metadata names no release $version with its date"
zcat "$tree/usr/share/man/man6/quorrin.6.gz" | grep -q '^\.TH QUORRIN 6 ' || fail "no manual page quorrin(6)"
# The files the manual page names are where the package puts them.
for named in $(zcat "$tree/usr/share/man/man6/quorrin.6.gz" | sed -n 's|^\.I \(/usr/.*\)|\1|p'); do
  [ -f "$tree$named" ] || fail "the manual page names $named, which the package does not hold"
done
appstreamcli validate-tree --no-net --strict "$tree" || fail "appstreamcli validate-tree"

[ $status -eq 0 ] && echo "the package holds the game and its metadata"
exit $status
