#!/usr/bin/env bash
# package_with_old_compiler.sh: builds the GP2X package with scripts/gp2x-package through a
# toolchain that behaves like the console's gcc 4.1 in what it is asked: it refuses every C++
# standard newer than C++98 and the runtime-linking flags gcc 4.1 does not know, and it gives its
# version as 4.1.2, so cmake chooses flags and checks as for that compiler. Underneath it is
# Debian's armel cross compiler with the armel sysroot, compiling for the ARM920T.
# Checks the package's files, that the game was compiled as C++98 ARMv4T code, and that the
# computer launcher starts korvan.gpe from its own folder with the computer switched on.
# Usage: package_with_old_compiler.sh SOURCE_DIRECTORY SYSROOT
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "Usage: $0 SOURCE_DIRECTORY SYSROOT" >&2
    exit 2
fi
root=$(cd "$1" && pwd)
sysroot=$2
work=$(mktemp -d /tmp/korvan-gp2x.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The stand-in toolchain: arm-gp2x-linux-gcc, -g++ and -strip.
mkdir "$work/bin"
for tool in gcc g++; do
    cat >"$work/bin/arm-gp2x-linux-$tool" <<WRAPPER
#!/usr/bin/env bash
for arg in "\$@"; do
    case "\$arg" in
    -std=c89 | -std=c99 | -std=gnu89 | -std=gnu99 | -std=c++98 | -std=gnu++98) ;;
    -std=* | -static-libstdc++)
        echo "$tool: unrecognized option '\$arg' (the console's gcc 4.1 does not know it)" >&2
        echo "\$arg" >>"$work/refused"
        exit 1 ;;
    esac
done
# It also calls itself gcc 4.1.2, so that cmake picks flags and checks as for that compiler.
exec arm-linux-gnueabi-$tool -Wno-builtin-macro-redefined -U__GNUC__ -U__GNUC_MINOR__ \\
    -U__GNUC_PATCHLEVEL__ -D__GNUC__=4 -D__GNUC_MINOR__=1 -D__GNUC_PATCHLEVEL__=2 "\$@"
WRAPPER
    chmod +x "$work/bin/arm-gp2x-linux-$tool"
done
ln -s "$(command -v arm-linux-gnueabi-strip)" "$work/bin/arm-gp2x-linux-strip"

build=$work/build
KORVAN_GP2X_BUILD=$build "$root/scripts/gp2x-package" "$work/bin/arm-gp2x-linux-" "$sysroot" \
    >"$work/package.log" 2>&1 || { cat "$work/package.log" >&2; fail "gp2x-package failed"; }
[ ! -e "$work/refused" ] || fail "the build asked the old compiler for: $(sort -u "$work/refused" | tr '\n' ' ')"

grep -q 'set(CMAKE_CXX_COMPILER_VERSION "4.1.2")' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake ||
    fail "cmake did not take the stand-in for gcc 4.1.2"

package=$build/gp2x
[ -x "$package/korvan.gpe" ] || fail "no korvan.gpe"
arm-linux-gnueabi-readelf -h "$package/korvan.gpe" | grep -q 'Machine: *ARM' || fail "korvan.gpe is not an ARM program"
for picture in title.png menu.png font.ttf img/icon.bmp; do
    for layout in 320x240 800x600; do
        [ -s "$package/img/$layout/$picture" ] || fail "no img/$layout/$picture in the package"
    done
done
[ ! -e "$package/img/.drawn" ] || fail "the build's stamp went into the package"

# The game's own objects and its engine's: compiled as C++98 and marked as ARMv4T code.
for library in korvan_game korvan_engine; do
    grep -q -- '-std=c++98' "$build/CMakeFiles/$library.dir/flags.make" ||
        fail "$library was not compiled as C++98"
    objects=("$build"/CMakeFiles/$library.dir/src/*.o)
    [ -e "${objects[0]}" ] || fail "no objects of $library in $build"
    for object in "${objects[@]}"; do
        arch=$(arm-linux-gnueabi-readelf -A "$object" | sed -n 's/^ *Tag_CPU_arch: //p')
        [ "$arch" = v4T ] || fail "$(basename "$object") is marked for $arch, not v4T"
    done
done

# The computer launcher, with a stand-in for the program that says how it was started.
cp -r "$package" "$work/card"
printf '#!/bin/sh\necho "computer=$KORVAN_COMPUTER dir=$(pwd) args=$*"\n' >"$work/card/korvan.gpe"
started=$(cd / && "$work/card/korvan-computer.gpe" one)
[ "$started" = "computer=2 dir=$work/card args=one" ] || fail "korvan-computer.gpe started: $started"
# It says how to play, with every button of a computer game.
for button in Stick "Stick press" B Y L R START; do
    grep -q "^#   $button  " "$package/korvan-computer.gpe" || fail "korvan-computer.gpe does not explain $button"
done

echo "GP2X package built with a gcc 4.1-like toolchain: korvan.gpe, korvan-computer.gpe, img/"
