#!/usr/bin/env bash
# installed_game.sh: installs Korvan into a fresh prefix and plays a short game through the
# installed launcher on a virtual X screen, as a player whose home is inside this test's own
# directory: the save lands in the player's start directory and the install tree stays as it was.
# Then the install is moved, and started without XDG_DATA_HOME: the launcher follows both.
# Usage: installed_game.sh BUILD_DIRECTORY FONT   (a built tree; the font font.ttf links to)
set -euo pipefail

if [ $# -ne 2 ] || [ ! -e "$1/cmake_install.cmake" ]; then
    echo "Usage: $0 BUILD_DIRECTORY FONT (a built Korvan tree; the font that font.ttf links to)" >&2
    exit 2
fi
build_dir=$(cd "$1" && pwd)
font=$2
work=$(mktemp -d /tmp/korvan-install.XXXXXX)
work=$(cd "$work" && pwd -P)
step=install
source "$(dirname "$0")/x_screen.sh"

fail() {
    echo "FAIL ($step): $*" >&2
    for file in "$work/$step.log" "$work/$step.err"; do
        echo "--- $(basename "$file") ---" >&2
        cat "$file" >&2 || true
    done
    exit 1
}

prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>"$work/install.err" ||
    fail "cmake --install failed"

step=installed-files
for program in games/korvan lib/games/korvan/korvan; do
    [ -f "$prefix/$program" ] && [ -x "$prefix/$program" ] || fail "no program $program"
done
for layout in 320x240 800x600; do
    pictures=$prefix/share/games/korvan/img/$layout
    [ -f "$pictures/title.png" ] && [ -f "$pictures/img/icon.bmp" ] || fail "no pictures in $pictures"
    # A link to the font package's file, or a copy where the build was told to copy it.
    if [ -L "$pictures/font.ttf" ]; then
        [ "$(readlink "$pictures/font.ttf")" = "$font" ] || fail "$pictures/font.ttf does not link to $font"
    else
        cmp -s "$pictures/font.ttf" "$font" || fail "$pictures/font.ttf is not the font"
    fi
done
[ ! -e "$prefix/share/games/korvan/img/.drawn" ] || fail "the build's stamp was installed"
grep -qx "Exec=$prefix/games/korvan" "$prefix/share/applications/korvan.desktop" ||
    fail "the desktop entry does not start the installed launcher"
grep -qx "Icon=korvan" "$prefix/share/applications/korvan.desktop" || fail "the desktop entry names no icon"
for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/korvan.png
    # The PNG signature, then the header's width and height, 4 bytes each, high byte first.
    header=$(od -An -tu1 -N24 "$icon" 2>/dev/null | tr -s ' \n' ' ') || true
    side=$(printf '0 0 %d %d' $((size >> 8)) $((size & 255)))
    [ "$header" = " 137 80 78 71 13 10 26 10 0 0 0 13 73 72 68 82 $side $side " ] ||
        fail "no ${size} x ${size} PNG icon"
done
zcat "$prefix/share/man/man6/korvan.6.gz" | grep -q '^\.TH KORVAN 6' || fail "no manual page in section 6"

# Everything of the install tree: names, kinds, modes, link targets and contents.
tree_listing() {
    (cd "$prefix" && find . -printf '%p %y %m %l\n' | sort && find . -type f -exec sha256sum {} + | sort)
}
tree_listing >"$work/tree-before"

start_screen
echo "Virtual screen $DISPLAY"

step=short-game
echo "== $step: korvan through the launcher on the path, from another directory"
mkdir -p "$work/home" "$work/elsewhere"
(cd "$work/elsewhere" && exec env HOME="$work/home" XDG_DATA_HOME="$work/data" \
    PATH="$prefix/games:$PATH" korvan >"$work/$step.log" 2>"$work/$step.err") &
korvan_pid=$!
find_window
game_idle || fail "the title does not wait for START"
press Escape         # START ends the title wait; the main menu opens on Return to Game
press Return
press Right          # white (2,3) -> (3,4)
press Down 2
press space
press Right
press Down
press Return
press Escape         # the main menu, arrow on Return to Game
press Down 2         # Save Game
press Return
press Escape         # the main menu, arrow on Save Game
press Down 3         # Exit Game
timeout 10 xdotool key Return || fail "xdotool could not press Return"
await_exit
[ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
expected_log='Start Korvan 1.0.0...
Menu: Return to Game
Menu: Save Game: OK!
Menu: Exit Game'
[ "$(cat "$work/$step.log"; echo .)" = "$expected_log"$'\n.' ] || fail "the log is not as expected"
# White's man moved, white still to move, counters 8 and 8, the move's target (3,4), moved.
expected_save=$'01010101\n10101010\n00010101\n00100000\n00000000\n30303030\n03030303\n30303030\n1883410'
start_dir=$work/data/korvan
[ "$(cat "$start_dir/korvan.sav" 2>/dev/null; echo .)" = "$expected_save." ] ||
    fail "$start_dir/korvan.sav does not hold the game"
[ "$(readlink "$start_dir/img")" = "$prefix/share/games/korvan/img" ] ||
    fail "the start directory's img/ does not link to the installed pictures"
strays=$(find "$work" -name 'korvan.sav*' -not -path "$start_dir/korvan.sav")
[ -z "$strays" ] && [ -z "$(ls -A "$work/elsewhere")" ] || fail "files outside the start directory: $strays"
tree_listing >"$work/tree-after"
diff "$work/tree-before" "$work/tree-after" >&2 || fail "the install tree changed"
echo "   ok"

# run_headless STEP LAUNCHER ENV...: the launcher without a screen, ended by SIGTERM.
run_headless() {
    step=$1
    local launcher=$2
    shift 2
    echo "== $step"
    (cd "$work/elsewhere" && exec env -u XDG_DATA_HOME SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$@" "$launcher" >"$work/$step.log" 2>"$work/$step.err") &
    korvan_pid=$!
    started() { [ -s "$work/$step.log" ]; }
    wait_for 10 started || fail "no start line"
    kill -TERM "$korvan_pid"
    await_exit
    [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
    [ "$(cat "$work/$step.log")" = "Start Korvan 1.0.0..." ] || fail "the log is not as expected"
}

# The install moved: the same player's img/ follows it, and the save stays.
mv "$prefix" "$work/moved"
run_headless moved-install "$work/moved/games/korvan" HOME="$work/home" XDG_DATA_HOME="$work/data"
[ "$(readlink "$start_dir/img")" = "$work/moved/share/games/korvan/img" ] ||
    fail "img/ still links to the old install"
[ "$(cat "$start_dir/korvan.sav"; echo .)" = "$expected_save." ] || fail "the save changed"
echo "   ok"

# No XDG_DATA_HOME: the start directory is ~/.local/share/korvan.
run_headless default-start-directory "$work/moved/games/korvan" HOME="$work/home2"
[ "$(readlink "$work/home2/.local/share/korvan/img")" = "$work/moved/share/games/korvan/img" ] ||
    fail "no start directory in ~/.local/share/korvan"
echo "   ok"
echo "The installed game plays through its launcher."
