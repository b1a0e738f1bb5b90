#!/usr/bin/env bash
# debian_package.sh: makes the .deb with cpack in a directory of its own and checks it with
# dpkg-deb: the files of the installed game below /usr, the font linked from the font package,
# the desktop entry's launcher path, and the dependencies apt must bring.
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

# The file list: "mode owner size date time path" (and "-> target" for a link).
dpkg-deb -c "$deb" | awk '{ print $1, $6, $7, $8 }' | sed 's/ *$//' >"$work/files"
has() {
    grep -qxF -- "$1" "$work/files" || fail "the package lacks: $1"
}
has "-rwxr-xr-x ./usr/games/korvan"
has "-rwxr-xr-x ./usr/lib/games/korvan/korvan"
for layout in 320x240 800x600; do
    for picture in title.png menu.png unit_4.png img/icon.bmp; do
        has "-rw-r--r-- ./usr/share/games/korvan/img/$layout/$picture"
    done
    has "lrwxrwxrwx ./usr/share/games/korvan/img/$layout/font.ttf -> $font"
done
has "-rw-r--r-- ./usr/share/applications/korvan.desktop"
for size in 16 24 32 48 64 128 256; do
    has "-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/korvan.png"
done
has "-rw-r--r-- ./usr/share/man/man6/korvan.6.gz"
if grep -v ' \./usr/' "$work/files" | grep -vx 'drwxr-xr-x ./'; then
    fail "files outside /usr"
fi
! grep -q '\.drawn' "$work/files" || fail "the build's stamp is packed"

# The desktop entry starts the installed launcher; the launcher holds no path of the build.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/korvan.desktop >"$work/entry"
grep -qx 'Exec=/usr/games/korvan' "$work/entry" || fail "the desktop entry does not start /usr/games/korvan"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/games/korvan >"$work/launcher"
! grep -qF "$build_dir" "$work/launcher" || fail "the launcher names the build directory"
! grep -qF "$work" "$work/launcher" "$work/entry" || fail "a file names cpack's staging directory"

[ "$(dpkg-deb -f "$deb" Package)" = korvan ] || fail "the package is not named korvan"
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
