#!/usr/bin/env bash
# resume.sh: a game against the computer left by each way out (the window's close button, Exit
# Game, Ctrl+C, SIGTERM, SIGHUP, SIGQUIT, the game's X client killed as xkill does, the X server
# itself gone as at a logout) comes back at the next start, in a real window on a virtual X screen:
# after START the log says it resumed, the moved units stand where they were, the level and the
# layout are the kept ones, Save Game writes the very bytes of the kept game, and take-back goes
# to white's turn before. A damaged kept file is named on standard error, set aside, and the game
# starts fresh. A kept window larger than the screen opens within it; one no window can have is
# set aside.
# Usage: resume.sh RUN_DIRECTORY CLOSE_WINDOW X_PROBE
set -euo pipefail

if [ $# -ne 3 ] || [ ! -x "$1/korvan" ] || [ ! -e "$1/img/320x240/title.png" ] || [ ! -x "$2" ] ||
    [ ! -x "$3" ]; then
    echo "Usage: $0 RUN_DIRECTORY CLOSE_WINDOW X_PROBE (a built korvan beside img/, the tools)" >&2
    exit 2
fi
run_dir=$(cd "$1" && pwd)
close_window=$2
x_probe=$3
work=$(mktemp -d /tmp/korvan-resume.XXXXXX)
source "$(dirname "$0")/x_screen.sh"

# start_in_game_dir SWITCH [ARGUMENT]: korvan started in $game_dir with KORVAN_COMPUTER at the
# value, its log and standard error added to its files; Ctrl+C reaches it as in a terminal.
start_in_game_dir() {
    local level=$1
    shift
    (cd "$game_dir" && exec env --default-signal=INT KORVAN_COMPUTER="$level" ./korvan "$@" \
        >>korvan.log 2>>korvan.err) &
    korvan_pid=$!
    find_window
    game_idle || fail "the title does not wait for START"
}

# The centre of square (x, y) in the layout of the width, where no cursor's frame reaches.
centre_of() {
    local width=$1 x=$2 y=$3
    if [ "$width" = 800 ]; then
        "$x_probe" pixel "$window" $((200 + 50 * (x - 1) + 25)) $((100 + 50 * (y - 1) + 25))
    else
        "$x_probe" pixel "$window" $((110 + 25 * (x - 1) + 12)) $((10 + 25 * (y - 1) + 12))
    fi
}

# White's man that stepped (2,3) -> (3,4) stands there, beside the men that never moved, and
# the square it left is empty as (1,4) is.
expect_moved_man() {
    local width=$1
    [ "$(centre_of "$width" 3 4)" = "$(centre_of "$width" 1 2)" ] ||
        fail "(3,4) does not show white's man"
    [ "$(centre_of "$width" 2 3)" = "$(centre_of "$width" 1 4)" ] || fail "(2,3) is not empty"
}

new_game=$'01010101\n10101010\n01010101\n00000000\n00000000\n30303030\n03030303\n30303030\n1880000'

start_screen

# The one line a game says when its display went away under it.
display_lost="Korvan: the connection to the display was lost, and the game ends"

for way in close exit sigint sigterm sighup sigquit xkill logout; do
    echo "== $way"
    game_dir="$work/$way"
    log_lines_read=0
    # Exit Game is tried in the large layout, which the next start keeps without its argument.
    width=320
    argument=()
    if [ "$way" = exit ]; then
        width=800
        argument=(large)
    fi
    cp -R "$run_dir" "$game_dir"
    rm -f "$game_dir/korvan.sav" "$game_dir/korvan.resume"
    start_in_game_dir 2 "${argument[@]}"
    expect "Start Korvan 1.0.0..."
    press Escape
    press Return
    expect "Menu: Return to Game"
    white_steps
    expect "Game: 1. 9-14"
    press n
    expect "Computer: [7,6] to [6,5]"
    expect "Game: 1... 24-19"
    case $way in
    close) "$close_window" "$window" || fail "close_window could not send its message" ;;
    exit)
        press Escape     # the main menu, on Return to Game
        press Up         # Exit Game
        timeout 10 xdotool key Return || fail "xdotool could not press Return"
        expect "Menu: Exit Game"
        ;;
    sigint) kill -INT "$korvan_pid" ;;
    sigterm) kill -TERM "$korvan_pid" ;;
    sighup) kill -HUP "$korvan_pid" ;;
    sigquit) kill -QUIT "$korvan_pid" ;;
    xkill) "$x_probe" kill "$window" || fail "x_probe could not kill the game's client" ;;
    logout) stop_process "$xvfb_pid" ;;
    esac
    await_exit
    case $way in
    xkill | logout)
        # The display lost: the game is kept all the same, said in one line, status 1.
        [ "$game_status" -eq 1 ] || fail "exit status $game_status, expected 1"
        [ "$(cat "$game_dir/korvan.err")" = "$display_lost" ] ||
            fail "standard error does not say the display was lost in one line"
        : >"$game_dir/korvan.err"
        ;;
    *) [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0" ;;
    esac
    # A new screen for the next start, the old one gone.
    [ "$way" != logout ] || start_screen
    [ -s "$game_dir/korvan.resume" ] || fail "no kept game"
    [ "$(head -n 1 "$game_dir/korvan.resume")" = "Korvan kept game 1" ] || fail "no version line"
    kept_game=$(sed -n '2,10p' "$game_dir/korvan.resume")

    # The next start, at another level of the switch and without the argument: the kept level
    # and layout win.
    start_in_game_dir 3
    expect "Start Korvan 1.0.0..."
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    [ "$size" = "${width}x$((width * 3 / 4))" ] || fail "the next start opened a $size window"
    press Escape     # START
    expect "Game: Resumed"
    expect_moved_man "$width"
    [ "$(xdotool getwindowname "$window")" = "Korvan (level 2)" ] ||
        fail "the window's title is \"$(xdotool getwindowname "$window")\", not the kept level 2"
    press Escape     # the main menu, on Return to Game
    press Down 2     # Save Game
    press Return
    expect "Menu: Save Game: OK!"
    save_holds "$kept_game" || fail "Save Game does not write the kept game's bytes"
    case $way in
    close | exit)
        # Saved, the game is in the save: leaving keeps no file.
        kill -TERM "$korvan_pid"
        await_exit
        [ ! -e "$game_dir/korvan.resume" ] || fail "a saved game left its kept file behind"
        ;;
    *)
        # White's turn before comes back as it would have without leaving: the man on (2,3).
        press BackSpace
        expect "Game: Take back"
        [ "$(centre_of "$width" 2 3)" = "$(centre_of "$width" 1 2)" ] ||
            fail "take-back after coming back did not bring white's man back to (2,3)"
        # Changed since the save: kept again.
        kill -TERM "$korvan_pid"
        await_exit
        [ "$(sed -n '2,10p' "$game_dir/korvan.resume")" = "$new_game" ] ||
            fail "the game taken back was not kept"
        ;;
    esac
    [ ! -s "$game_dir/korvan.err" ] || fail "something on standard error"
    echo "   ok"
done

echo "== window sizes"
# The last way's kept game, with a window the screen (1024 x 768) cannot hold: brought within it.
# With one side 16384, which no SDL opens: set aside as a damaged file, and a new game starts.
kept_before="$work/$way/korvan.resume"
for size in "16383 16383" "16384 1"; do
    game_dir="$work/window-${size/ /x}"
    log_lines_read=0
    cp -R "$run_dir" "$game_dir"
    rm -f "$game_dir/korvan.sav"
    sed "s/^window .*/window $size/" "$kept_before" >"$game_dir/korvan.resume"
    start_in_game_dir 2
    expect "Start Korvan 1.0.0..."
    opened=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    case $size in
    "16383 16383")
        [ "$opened" = 1024x768 ] || fail "a kept window of $size opened at $opened, not the screen's 1024x768"
        [ ! -s "$game_dir/korvan.err" ] || fail "something on standard error"
        press Escape
        expect "Game: Resumed"
        ;;
    *)
        [ "$opened" = 320x240 ] || fail "a kept window of $size opened at $opened, not the layout's"
        [ "$(cat "$game_dir/korvan.err")" = "Korvan: the game kept in $game_dir/korvan.resume cannot be taken back (damaged): set aside as korvan.resume.damaged, and a new game starts" ] ||
            fail "standard error does not name the kept file with a window of $size"
        [ -e "$game_dir/korvan.resume.damaged" ] && [ ! -e "$game_dir/korvan.resume" ] ||
            fail "the kept file with a window of $size was not set aside"
        press Escape
        press Return
        expect "Menu: Return to Game"
        ;;
    esac
    kill -TERM "$korvan_pid"
    await_exit
    [ "$game_status" -eq 0 ] || fail "exit status $game_status after a kept window of $size"
    echo "   ok: $size"
done

echo "== damaged"
game_dir="$work/damaged"
log_lines_read=0
cp -R "$run_dir" "$game_dir"
rm -f "$game_dir/korvan.sav"
printf 'Korvan kept game 1\n01010101\n' >"$game_dir/korvan.resume"
start_in_game_dir 2
expect "Start Korvan 1.0.0..."
[ "$(cat "$game_dir/korvan.err")" = "Korvan: the game kept in $game_dir/korvan.resume cannot be taken back (damaged): set aside as korvan.resume.damaged, and a new game starts" ] ||
    fail "standard error does not name the damaged file in one line"
[ ! -e "$game_dir/korvan.resume" ] && [ "$(cat "$game_dir/korvan.resume.damaged")" = $'Korvan kept game 1\n01010101' ] ||
    fail "the damaged file was not set aside whole"
press Escape
press Return
expect "Menu: Return to Game"
[ "$(centre_of 320 2 3)" = "$(centre_of 320 1 2)" ] || fail "not a new game: (2,3) holds no man"
kill -TERM "$korvan_pid"
await_exit
[ ! -e "$game_dir/korvan.resume" ] || fail "the fresh game, unchanged, was kept"
echo "   ok"
echo "A game left by any way out comes back at the next start."
