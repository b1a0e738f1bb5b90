#!/usr/bin/env bash
# debian_package.sh: makes the .deb with cpack in a directory of its own and checks it with
# dpkg-deb: both archives xz, the files of the installed game below /usr, the font linked from
# the font package, the scalable icon, the desktop entry's launcher path and actions, the
# copyright file, the changelog, the software centres' metainfo under the AppStream ID, the
# maintainer, homepage and description, and the dependencies apt must bring.
# Usage: debian_package.sh BUILD_DIRECTORY FONT   (a built tree; the font font.ttf links to)
set -euo pipefail

if [ $# -ne 2 ] || [ ! -e "$1/CPackConfig.cmake" ]; then
    echo "Usage: $0 BUILD_DIRECTORY FONT (a built Korvan tree; the font that font.ttf links to)" >&2
    exit 2
fi
build_dir=$(cd "$1" && pwd)
font=$2
work=$(mktemp -d /tmp/korvan-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$work"/korvan_1.0.0_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no korvan_1.0.0 package was made"
deb=${debs[0]}

# The members in dpkg's order, both archives xz as dpkg-deb makes them.
members=$(ar t "$deb" | tr '\n' ' ')
[ "$members" = "debian-binary control.tar.xz data.tar.xz " ] || fail "the package's members are: $members"

# The file list: "mode owner size date time path" (and "-> target" for a link).
dpkg-deb -c "$deb" | awk '{ print $1, $6, $7, $8 }' | sed 's/ *$//' >"$work/files"
has() {
    grep -qxF -- "$1" "$work/files" || fail "the package lacks: $1"
}
has "-rwxr-xr-x ./usr/games/korvan"
has "-rwxr-xr-x ./usr/libexec/korvan/korvan"
for layout in 320x240 800x600; do
    for picture in title.png menu.png unit_4.png img/icon.bmp; do
        has "-rw-r--r-- ./usr/share/games/korvan/$layout/$picture"
    done
    # Relative within /usr, as Debian asks of a link in one top directory.
    link=$font
    [[ $font != /usr/* ]] || link=$(realpath -s -m --relative-to="/usr/share/games/korvan/$layout" "$font")
    has "lrwxrwxrwx ./usr/share/games/korvan/$layout/font.ttf -> $link"
done
has "-rw-r--r-- ./usr/share/applications/korvan.desktop"
for size in 16 24 32 48 64 128 256; do
    has "-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/korvan.png"
done
has "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/korvan.svg"
has "-rw-r--r-- ./usr/share/man/man6/korvan.6.gz"
has "-rw-r--r-- ./usr/share/doc/korvan/copyright"
has "-rw-r--r-- ./usr/share/doc/korvan/changelog.gz"
# The build's homepage, and the AppStream ID given or else its domain backwards, then korvan.
homepage=$(sed -n 's/^KORVAN_HOMEPAGE:STRING=//p' "$build_dir/CMakeCache.txt")
appstream_id=$(sed -n 's/^KORVAN_APPSTREAM_ID:STRING=//p' "$build_dir/CMakeCache.txt")
if [ -z "$appstream_id" ]; then
    appstream_id=$(sed -E 's|^[^:]*://([^@/]*@)?||; s|[:/?#].*||' <<<"$homepage" | tr 'A-Z-' 'a-z_' |
        awk -F. '{ for (i = NF; i > 0; i--) printf "%s.", $i; print "korvan" }')
fi
has "-rw-r--r-- ./usr/share/metainfo/$appstream_id.metainfo.xml"
if grep -v ' \./usr/' "$work/files" | grep -vx 'drwxr-xr-x ./'; then
    fail "files outside /usr"
fi
! grep -q '\.drawn' "$work/files" || fail "the build's stamp is packed"
! grep -q ' -> /' "$work/files" || fail "an absolute link in the package"
! grep -q '/img/.*/img/\|/lib/games/' "$work/files" || fail "the old layout's paths in the package"

# The scalable icon: an SVG document, its <svg> element first (after the XML declaration) with
# the size to scale from.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/icons/hicolor/scalable/apps/korvan.svg >"$work/icon"
svg=$(sed -n '1{/^<?xml .*?>$/d}; p; q' "$work/icon")
[[ $svg == "<svg "*">" ]] || fail "the icon does not begin with an <svg> element: $svg"
[[ $svg =~ \ viewBox=\"[0-9.\ ]+\" || ($svg =~ \ width=\" && $svg =~ \ height=\") ]] ||
    fail "the icon's <svg> element gives no size: $svg"

# The desktop entry starts the installed launcher; the launcher holds no path of the build.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/korvan.desktop >"$work/entry"
grep -qx 'Exec=/usr/games/korvan' "$work/entry" || fail "the desktop entry does not start /usr/games/korvan"
grep -qx 'Actions=level-1;level-3;two-players;' "$work/entry" ||
    fail "the desktop entry has no actions for levels 1 and 3 and two players"
for level in 1 3; do
    sed -n "/^\[Desktop Action level-$level\]/,/^\[/p" "$work/entry" |
        grep -qx "Exec=env KORVAN_COMPUTER=$level /usr/games/korvan" ||
        fail "the desktop entry's level-$level action does not start level $level"
done
sed -n '/^\[Desktop Action two-players\]/,/^\[/p' "$work/entry" | grep -qx 'Name=Two players' &&
    sed -n '/^\[Desktop Action two-players\]/,/^\[/p' "$work/entry" |
    grep -qx 'Exec=/usr/games/korvan --two-players' ||
    fail "the desktop entry's two-players action does not start two players"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/games/korvan >"$work/launcher"
! grep -qF "$build_dir" "$work/launcher" || fail "the launcher names the build directory"
! grep -qF "$work" "$work/launcher" "$work/entry" || fail "a file names cpack's staging directory"

# The copyright file in Debian's machine-readable form: our files under the MIT (Expat) licence.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/korvan/copyright >"$work/copyright"
head -n 1 "$work/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable form"
grep -qx 'Files: \*' "$work/copyright" && grep -qx 'License: Expat' "$work/copyright" &&
    grep -q 'Permission is hereby granted, free of charge' "$work/copyright" ||
    fail "the copyright file does not give the MIT licence for every file"

# The changelog: CHANGELOG.md in Debian's form, this version's entry first, signed by the
# package's maintainer.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[ "$maintainer" = "$(sed -n 's/^KORVAN_MAINTAINER:STRING=//p' "$build_dir/CMakeCache.txt")" ] ||
    fail "the maintainer $maintainer is not the build's KORVAN_MAINTAINER"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/korvan/changelog.gz | gzip -dc >"$work/changelog"
head -n 1 "$work/changelog" | grep -qx 'korvan (1.0.0) unstable; urgency=medium' ||
    fail "the changelog does not begin with version 1.0.0: $(head -n 1 "$work/changelog")"
grep -qx "  \* .*" "$work/changelog" || fail "the changelog has no items"
grep -qE "^ -- $maintainer  [A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9:]{8} \+0000\$" "$work/changelog" ||
    fail "the changelog's entry is not signed by $maintainer with a date"

# The software centres' metainfo: the game, its licence, both layouts' screenshots, the content
# rating and the desktop entry it launches.
dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/metainfo/$appstream_id.metainfo.xml" >"$work/metainfo"
for element in "<id>$appstream_id</id>" '<component type="desktop-application">' \
    '<project_license>MIT</project_license>' '<launchable type="desktop-id">korvan.desktop</launchable>' \
    '<content_rating type="oars-1.1"/>' '<release version="1.0.0" date="[0-9-]*"/>' \
    '<image>.*/screenshot-320x240.png</image>' '<image>.*/screenshot-800x600.png</image>' \
    '<summary>.*</summary>' "<url type=\"homepage\">$homepage</url>"; do
    grep -q "$element" "$work/metainfo" || fail "the metainfo lacks $element"
done

[ "$(dpkg-deb -f "$deb" Package)" = korvan ] || fail "the package is not named korvan"
[ "$(dpkg-deb -f "$deb" Homepage)" = "$homepage" ] || fail "the package's Homepage is not $homepage"
if dpkg-deb -f "$deb" Description | awk 'length > 80 { found = 1 } END { exit !found }'; then
    fail "a line of the description is longer than 80 characters"
fi
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libsdl1.2debian libsdl-ttf2.0-0 libpng16-16 libx11-6 fonts-dejavu-core libc6; do
    [[ ", $depends," =~ ,\ $package[\ ,] ]] || fail "Depends does not name $package"
done
# The desktop game plays no sound and reads its pictures with libpng: no SDL_mixer, no SDL_image.
for package in libsdl-mixer libsdl-image; do
    [[ ! ", $depends," =~ ,\ $package ]] || fail "Depends names $package, which the game does not link"
done
echo "The package holds the installed game and names what it needs."
