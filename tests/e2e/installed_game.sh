#!/usr/bin/env bash
# installed_game.sh: installs Korvan into a fresh prefix and plays short games through the
# installed launcher on a virtual X screen, as a player whose home is inside this test's own
# directory: one against the computer, which the launcher switches on by default, in the
# 800 x 600 layout it opens without arguments; one with KORVAN_COMPUTER=0, the game without it,
# in a start directory where a plain file named img stood; one started by the launcher's
# --two-players, black moved by hand. The saves land in the player's start
# directory and the install tree stays as it was. Then the install is moved, and started without
# XDG_DATA_HOME: the launcher follows both; and a file where the start directory should be is
# named. Last, a one-user install into a player's ~/.local is played and uninstalled: nothing of
# it is left, and the player's save is.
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
for program in games/korvan libexec/korvan/korvan; do
    [ -f "$prefix/$program" ] && [ -x "$prefix/$program" ] || fail "no program $program"
done
for layout in 320x240 800x600; do
    pictures=$prefix/share/games/korvan/$layout
    [ -f "$pictures/title.png" ] && [ -f "$pictures/img/icon.bmp" ] || fail "no pictures in $pictures"
    # A link to the font package's file, or a copy where the build was told to copy it.
    if [ -L "$pictures/font.ttf" ]; then
        [ "$(readlink -f "$pictures/font.ttf")" = "$(readlink -f "$font")" ] ||
            fail "$pictures/font.ttf does not link to $font"
    else
        cmp -s "$pictures/font.ttf" "$font" || fail "$pictures/font.ttf is not the font"
    fi
done
[ ! -e "$prefix/share/games/korvan/.drawn" ] || fail "the build's stamp was installed"
for file in copyright changelog.gz changelog; do
    [ -f "$prefix/share/doc/korvan/$file" ] && break
    [ "$file" != changelog ] || fail "no copyright file or changelog in share/doc/korvan"
done
[ -f "$prefix/share/doc/korvan/copyright" ] || fail "no copyright file"
ls "$prefix"/share/metainfo/*.metainfo.xml >/dev/null 2>&1 || fail "no metainfo in share/metainfo"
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

# play_through_launcher STEP DATA_HOME ENV...: starts korvan from the path, with the arguments in
# launcher_arguments (none unless set), from another directory, and waits on the title.
launcher_arguments=()
play_through_launcher() {
    step=$1
    local data=$2
    shift 2
    echo "== $step"
    (cd "$work/elsewhere" && exec env -u KORVAN_COMPUTER HOME="$work/home" XDG_DATA_HOME="$data" \
        PATH="$prefix/games:$PATH" "$@" korvan "${launcher_arguments[@]}" >"$work/$step.log" \
        2>"$work/$step.err") &
    korvan_pid=$!
    find_window
    game_idle || fail "the title does not wait for START"
}
# Save from the game, then Exit Game.
save_and_exit() {
    press Escape         # the main menu, arrow on Return to Game
    press Down 2         # Save Game
    press Return
    press Escape         # the main menu, arrow on Save Game
    press Down 3         # Exit Game
    timeout 10 xdotool key Return || fail "xdotool could not press Return"
    await_exit
    [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
}
mkdir -p "$work/home" "$work/elsewhere"

play_through_launcher computer-game "$work/data"
size=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
[ "$size" = 800x600 ] || fail "the launcher without arguments opened a $size window, not 800x600"
press Escape         # START ends the title wait; the main menu opens on Return to Game
press Return
white_steps
press n              # the computer, switched on by the launcher, answers
save_and_exit
computer_line=$(sed -n 4p "$work/$step.log")
[[ $computer_line =~ ^Computer:\ \[([1-8]),([1-8])\]\ to\ \[([1-8]),([1-8])\]$ ]] ||
    fail "the computer did not answer in the log"
# Both moves again in the notation: the squares numbered 1 to 32 row by row from the top.
computer_from=$((4 * (BASH_REMATCH[2] - 1) + (BASH_REMATCH[1] - 1) / 2 + 1))
computer_to=$((4 * (BASH_REMATCH[4] - 1) + (BASH_REMATCH[3] - 1) / 2 + 1))
expected_log="Start Korvan 1.0.0...
Menu: Return to Game
Game: 1. 9-14
$computer_line
Game: 1... $computer_from-$computer_to
Menu: Save Game: OK!
Menu: Exit Game"
[ "$(cat "$work/$step.log"; echo .)" = "$expected_log"$'\n.' ] || fail "the log is not as expected"
# White's man moved; black has moved one of its twelve men to the logged target; white to move,
# counters 8 and 8, the computer's target as the last move, nothing moved in white's new turn.
start_dir=$work/data/korvan
save=$(cat "$start_dir/korvan.sav" 2>/dev/null || true)
[ "${save:0:36}" = $'01010101\n10101010\n00010101\n00100000\n' ] ||
    fail "$start_dir/korvan.sav does not hold white's move: $save"
black_men=${save//[^3]/}
[ ${#black_men} -eq 12 ] && [ "${save:72}" = "188${BASH_REMATCH[3]}${BASH_REMATCH[4]}00" ] ||
    fail "$start_dir/korvan.sav does not hold the computer's move: $save"
[ "$(readlink "$start_dir/img")" = "$prefix/share/games/korvan" ] ||
    fail "the start directory's img/ does not link to the installed pictures"
strays=$(find "$work" -name 'korvan.sav*' -not -path "$start_dir/korvan.sav")
[ -z "$strays" ] && [ -z "$(ls -A "$work/elsewhere")" ] || fail "files outside the start directory: $strays"
echo "   ok"

# The game without the computer, as on the console: black's turn goes straight back to white. A
# plain file named img stood in the player's directory: it is moved aside, with one line.
mkdir -p "$work/data0/korvan"
echo "not the pictures" >"$work/data0/korvan/img"
play_through_launcher no-computer-game "$work/data0" KORVAN_COMPUTER=0
press Escape
press Return
white_steps
press n              # "Computer Player not supported!": white is to move again
press Right          # white (4,3) -> (5,4), from the cursor on (3,4)
press Up
press space
press Right
press Down
press Return
save_and_exit
expected_log='Start Korvan 1.0.0...
Menu: Return to Game
Menu: Save Game: OK!
Menu: Exit Game'
[ "$(cat "$work/$step.log"; echo .)" = "$expected_log"$'\n.' ] || fail "the log is not as expected"
# Both of white's men moved, black's untouched; white to move, the last move (5,4), moved.
expected_save=$'01010101\n10101010\n00000101\n00101000\n00000000\n30303030\n03030303\n30303030\n1885410'
[ "$(cat "$work/data0/korvan/korvan.sav" 2>/dev/null; echo .)" = "$expected_save." ] ||
    fail "korvan.sav does not hold the game without the computer: $(cat "$work/data0/korvan/korvan.sav")"
moved_line="korvan: moved $work/data0/korvan/img aside to $work/data0/korvan/img.old: the game's pictures go in its place"
[ "$(grep -c . "$work/$step.err")" -ge 1 ] && [ "$(head -n 1 "$work/$step.err")" = "$moved_line" ] &&
    [ "$(grep -c '^korvan: ' "$work/$step.err")" -eq 1 ] || fail "not one line that img was moved aside"
[ "$(cat "$work/data0/korvan/img.old")" = "not the pictures" ] || fail "the player's img file is lost"
[ "$(readlink "$work/data0/korvan/img")" = "$prefix/share/games/korvan" ] ||
    fail "img/ does not link to the installed pictures"
echo "   ok"

# Two players from the start, by the launcher's option: after white's move black moves by hand,
# (3,6) -> (4,5), and no computer plays, though the launcher switched it on for the levels.
launcher_arguments=(--two-players)
play_through_launcher two-players "$work/data2"
launcher_arguments=()
press Escape
press Return
white_steps          # the cursor ends on (3,4)
press n              # black's turn, by hand
press Down 2         # (3,6)
press space
press Right          # (4,6)
press Up             # (4,5)
press Return
press n
save_and_exit
# The log of the game without the computer: no computer's move. The level is on, so the
# record keeps both moves, and the log shows them.
expected_log='Start Korvan 1.0.0...
Menu: Return to Game
Game: 1. 9-14
Game: 1... 22-18
Menu: Save Game: OK!
Menu: Exit Game'
[ "$(cat "$work/$step.log"; echo .)" = "$expected_log"$'\n.' ] || fail "the log is not as expected"
expected_save=$'01010101\n10101010\n00010101\n00100000\n00030000\n30003030\n03030303\n30303030\n1884500'
[ "$(cat "$work/data2/korvan/korvan.sav" 2>/dev/null; echo .)" = "$expected_save." ] ||
    fail "korvan.sav does not hold black's move by hand: $(cat "$work/data2/korvan/korvan.sav")"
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
[ "$(readlink "$start_dir/img")" = "$work/moved/share/games/korvan" ] ||
    fail "img/ still links to the old install"
[ "$(cat "$start_dir/korvan.sav")" = "$save" ] || fail "the save changed"
[ ! -s "$work/$step.err" ] || fail "the launcher said something of the link it made itself"
echo "   ok"

# No XDG_DATA_HOME: the start directory is ~/.local/share/korvan. A directory of the player's
# named img stood there, and img.old is taken: it goes to img.old.2.
mkdir -p "$work/home2/.local/share/korvan/img" "$work/home2/.local/share/korvan/img.old"
touch "$work/home2/.local/share/korvan/img/mine.png"
run_headless default-start-directory "$work/moved/games/korvan" HOME="$work/home2"
[ "$(readlink "$work/home2/.local/share/korvan/img")" = "$work/moved/share/games/korvan" ] ||
    fail "no start directory in ~/.local/share/korvan"
[ -f "$work/home2/.local/share/korvan/img.old.2/mine.png" ] && [ -d "$work/home2/.local/share/korvan/img.old" ] ||
    fail "the player's img directory was not moved aside to img.old.2"
echo "   ok"

# A file where the start directory should be: the launcher names it and starts nothing.
step=start-directory-in-the-way
echo "== $step"
mkdir -p "$work/data3"
echo "not a directory" >"$work/data3/korvan"
status=0
env XDG_DATA_HOME="$work/data3/korvan/deeper" "$work/moved/games/korvan" >"$work/$step.log" 2>"$work/$step.err" ||
    status=$?
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ "$(cat "$work/$step.err")" = "korvan: $work/data3/korvan is in the way of the game's directory $work/data3/korvan/deeper/korvan: it is not a directory" ] ||
    fail "the launcher does not name the file in the way"
[ ! -s "$work/$step.log" ] && [ "$(cat "$work/data3/korvan")" = "not a directory" ] || fail "the game started, or the file changed"
echo "   ok"
# A one-user install, the prefix the player's ~/.local: played once, with a save of the player's,
# then uninstalled. The prefix keeps only the player's start directory: the save as it was, and
# img/, a link to the pictures that are gone.
home=$work/home4
cmake --install "$build_dir" --prefix "$home/.local" >"$work/install.log" 2>"$work/install.err" ||
    fail "cmake --install into ~/.local failed"
mkdir -p "$home/.local/share/korvan"
cp "$start_dir/korvan.sav" "$home/.local/share/korvan/korvan.sav"
run_headless one-user-install "$home/.local/games/korvan" HOME="$home"
step=uninstall
echo "== $step"
bash "$(dirname "$0")/../../scripts/uninstall" "$build_dir" >"$work/$step.log" 2>"$work/$step.err" ||
    fail "scripts/uninstall failed"
left=$(cd "$home" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./.local ./.local/share ./.local/share/korvan ./.local/share/korvan/img ./.local/share/korvan/korvan.sav " ] ||
    fail "the install left more than the player's directory: $left"
[ "$(cat "$home/.local/share/korvan/korvan.sav")" = "$save" ] || fail "the player's save changed"
echo "   ok"
echo "The installed game plays through its launcher."
