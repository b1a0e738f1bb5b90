#!/usr/bin/env bash
# side_keys.sh: playing black in a real window on a virtual X screen: started with
# KORVAN_SIDE=black, the computer opens as white once the title is passed; F turns the board (the
# window's pixels of the back rows change places); the game left is kept with both, and the next
# start, without the switch, brings both back: F turns the board back and X gives white to the
# player, the computer then moving black.
# Usage: side_keys.sh RUN_DIRECTORY X_PROBE
set -euo pipefail

if [ $# -ne 2 ] || [ ! -x "$1/korvan" ] || [ ! -e "$1/img/320x240/title.png" ] || [ ! -x "$2" ]; then
    echo "Usage: $0 RUN_DIRECTORY X_PROBE (a built korvan beside img/, the probe)" >&2
    exit 2
fi
run_dir=$(cd "$1" && pwd)
x_probe=$2
work=$(mktemp -d /tmp/korvan-side.XXXXXX)
source "$(dirname "$0")/x_screen.sh"

game_dir="$work/game"

# The centre of the screen's square (column, row) in the 320 x 240 layout, the window unscaled.
centre_of() {
    "$x_probe" pixel "$window" $((110 + 25 * ($1 - 1) + 12)) $((10 + 25 * ($2 - 1) + 12))
}

# The log's next line, once it has come, matches the pattern.
expect_like() {
    local line
    log_lines_read=$((log_lines_read + 1))
    wait_for 20 log_has "$log_lines_read" || fail "expected log line $log_lines_read like $1"
    line=$(sed -n "${log_lines_read}p" "$game_dir/korvan.log")
    [[ $line =~ $1 ]] || fail "log line $log_lines_read is \"$line\", expected one like $1"
}

# The number 1 to 32 of the square (column, row): row by row from the top, four to a row.
square_number() {
    echo $((4 * ($2 - 1) + ($1 - 1) / 2 + 1))
}

# The computer's move of the log's line just read is the next line, in the notation, after the
# turn's number given: "Game: 1. 11-15".
expect_computers_move() {
    local line from to
    line=$(sed -n "${log_lines_read}p" "$game_dir/korvan.log")
    [[ $line =~ ^Computer:\ \[([1-8]),([1-8])\]\ to\ \[([1-8]),([1-8])\]$ ]] ||
        fail "log line $log_lines_read is no computer's move"
    from=$(square_number "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")
    to=$(square_number "${BASH_REMATCH[3]}" "${BASH_REMATCH[4]}")
    expect "Game: $1 $from-$to"
}

# Leaves by Exit Game from the game, the menu's selection on Return to Game.
exit_game() {
    press Escape
    press Down 5
    timeout 10 xdotool key Return || fail "xdotool could not press Return"
    await_exit
    [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
}

start_screen

echo "playing black: the computer opens as white"
KORVAN_COMPUTER=1 KORVAN_SIDE=black start_game_copy
expect "Start Korvan 1.0.0..."
press Escape
press Return
expect "Menu: Return to Game"
expect_like '^Computer: \[[1-8],3\] to \[[1-8],4\]$'
expect_computers_move 1.
white_man=$(centre_of 2 1)
black_man=$(centre_of 1 8)
[ "$white_man" != "$black_man" ] || fail "white's and black's men look alike"

echo "F turns the board: white's back row at the bottom"
press f
expect "Game: White at the bottom"
[ "$(centre_of 2 1)" = "$black_man" ] || fail "the top row does not show black's men"
[ "$(centre_of 1 8)" = "$white_man" ] || fail "the bottom row does not show white's men"
exit_game
expect "Menu: Exit Game"
grep -qx 'side 2' "$game_dir/korvan.resume" || fail "the kept game does not name black"
grep -qx 'turned 1' "$game_dir/korvan.resume" || fail "the kept game does not keep the turn"

echo "the next start, without the switch: both come back"
log_lines_read=0
(cd "$game_dir" && exec env KORVAN_COMPUTER=1 ./korvan >korvan.log 2>korvan.err) &
korvan_pid=$!
find_window
game_idle || fail "the title does not wait for START"
expect "Start Korvan 1.0.0..."
press Escape
expect "Game: Resumed"
[ "$(centre_of 1 8)" = "$white_man" ] || fail "the resumed board is not turned"
press f
expect "Game: Black at the bottom"
[ "$(centre_of 1 8)" = "$black_man" ] || fail "the board did not turn back"
press x
expect "Game: You play white"
expect_like '^Computer: \[[1-8],[1-8]\] to \[[1-8],[1-8]\]$'
expect_computers_move 1...
exit_game
! grep -q '^side \|^turned ' "$game_dir/korvan.resume" || fail "white and unturned are kept as lines"
[ ! -s "$game_dir/korvan.err" ] || fail "the game said something on standard error"
echo "Black played against the computer's white opening, the board turned, both kept and resumed."
