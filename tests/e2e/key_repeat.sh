#!/usr/bin/env bash
# key_repeat.sh RUN_DIRECTORY X_PROBE: an arrow key held in a game steps the cursor on by itself,
# at the desktop's delay and rate, and stops when it is let go; in a real window on a virtual X
# screen whose key repeat is set as a desktop's could be: a quarter of a second, then three a second.
set -euo pipefail
run_dir=$(cd "$1" && pwd)
x_probe=$2
work=$(mktemp -d /tmp/korvan-repeat.XXXXXX)
source "$(dirname "$0")/x_screen.sh"
game_dir="$work/game"

start_screen
"$x_probe" repeat 250 300 || fail "the virtual screen's key repeat could not be set"
start_game_copy
press Escape   # the main menu
press Return   # Return to Game: the board, the cursor on (1,1)
expect "Start Korvan 1.0.0..."
expect "Menu: Return to Game"

# The 320 x 240 layout's squares: 25 pixels from (110, 10). The cursor's own colour is read where
# it stands, two pixels inside its square's corner, where its frame covers the square whole.
pixel_of_square() {
    "$x_probe" pixel "$window" $((110 + 25 * ($1 - 1) + 2)) $((10 + 25 * ($2 - 1) + 2))
}
cursor=$(pixel_of_square 1 1)
cursor_row() {
    local row
    for row in 1 2 3 4 5 6 7 8; do
        [ "$(pixel_of_square 1 "$row")" = "$cursor" ] && { echo "$row"; return; }
    done
    echo 0
}

# Held for a second: the first step, then one every third of a second after the quarter; at
# least two steps and fewer than eight, so that the cursor, which wraps, cannot come round.
timeout 10 xdotool keydown Down || fail "xdotool could not hold Down"
nap 1
timeout 10 xdotool keyup Down || fail "xdotool could not let Down go"
game_idle || fail "the game did not come back to its reader"
row=$(cursor_row)
[ "$row" -ge 3 ] && [ "$row" -le 8 ] ||
    fail "a second's hold moved the cursor to row $row of column 1, not 3 to 8"
# Let go, it stays.
nap 0.6
game_idle || fail "the game did not come back to its reader"
[ "$(cursor_row)" = "$row" ] || fail "the cursor went on after the key was let go"
# A key press of its own still steps once.
press Down
expected_row=$((row % 8 + 1))
[ "$(cursor_row)" = "$expected_row" ] || fail "one press after the hold did not step once"
kill -TERM "$korvan_pid"
await_exit
echo "PASS: a held arrow steps the cursor on at the desktop's rate, and stops when let go"
