#!/usr/bin/env bash
# mouse_game.sh: a game against the computer played with the mouse alone, in a real window on a
# virtual X screen, in each layout: the title double-clicked and the menu clicked, a man clicked
# then its target, the hint and take-back buttons, a man dragged, the menu opened by a right
# click, saved, left by the menu button and Exit Game. Checks the log, the save file's bytes and
# the pixels of squares.
# Usage: mouse_game.sh RUN_DIRECTORY X_PROBE [WINDOW_WIDTH WINDOW_HEIGHT]
#   With a size, the 320 x 240 game is played in a window resized to it.
set -euo pipefail

if [ $# -lt 2 ] || [ ! -x "$1/korvan" ] || [ ! -x "$2" ]; then
    echo "Usage: $0 RUN_DIRECTORY X_PROBE [WINDOW_WIDTH WINDOW_HEIGHT]" >&2
    exit 2
fi
run_dir=$(cd "$1" && pwd)
x_probe=$2
resize_to=${3:+$3 $4}
work=$(mktemp -d /tmp/korvan-mouse.XXXXXX)
source "$(dirname "$0")/x_screen.sh"
layout_table="$(dirname "$0")/../../src/layout_table.h"

# The same game as the keyboard's against the computer at level 2 (computer_game.sh): white's
# (2,3) -> (3,4) and the computer's answer; the drag that follows is taken back.
expected_save=$'01010101\n10101010\n00010101\n00100000\n00000300\n30303000\n03030303\n30303030\n1886500'

# value NAME: the layout table's value of the row in the layout played.
value() {
    awk -v name="$1" -v column="$large" -F'[(), ]+' \
        '$2 == "VALUE" && $3 == name { print (column ? $5 : $4); exit }' "$layout_table"
}

# The window's size and where the game's picture lies in it, scaled to fit with its shape kept.
picture_w= picture_h= scale_num=1 scale_den=1 offset_x=0 offset_y=0
measure_window() {
    local geometry w h
    geometry=$(xdotool getwindowgeometry --shell "$window")
    w=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
    h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
    if ((w * picture_h <= h * picture_w)); then
        scale_num=$w scale_den=$picture_w
    else
        scale_num=$h scale_den=$picture_h
    fi
    offset_x=$(((w - picture_w * scale_num / scale_den) / 2))
    offset_y=$(((h - picture_h * scale_num / scale_den) / 2))
}
# The window's point that shows pixel (X, Y) of the game's picture, in $point.
point=
to_window() {
    point="$((offset_x + $1 * scale_num / scale_den)) $((offset_y + $2 * scale_num / scale_den))"
}
square_middle() {
    to_window $((field_start_x + place_size * ($1 - 1) + place_size / 2)) \
              $((field_start_y + place_size * ($2 - 1) + place_size / 2))
}

# Each action once the game sits in its reader again.
mouse() {
    timeout 10 xdotool "$@" || fail "xdotool could not do: $*"
    nap 0.15
    game_idle || fail "the game did not come back to its reader after: $*"
}
click_at() {
    mouse mousemove --window "$window" $point click "${1:-1}"
}
click_square() {
    square_middle "$1" "$2"
    click_at
}
# click_entry ARROW_X ARROW_Y: the words of the menu entry beside the arrow's place.
click_entry() {
    to_window $(($1 + 40)) $(($2 + arrow_h / 2))
    click_at
}
# click_button PLACE: a computer game's button beside the board, 0 take-back, 1 hint, 2 menu.
click_button() {
    to_window $((button_x + $1 * (button_w + button_gap) + button_w / 2)) $((button_y + button_h / 2))
    click_at
}
pixel_of_square() {
    square_middle "$1" "$2"
    "$x_probe" pixel "$window" $point
}
# shows_like X1 Y1 X2 Y2: the middles of the two squares show the same colour; in a window scaled
# by a fraction, smoothed from neighbouring pixels, within a few steps of each channel.
shows_like() {
    local a b
    read -r -a a <<<"$(pixel_of_square "$1" "$2")"
    read -r -a b <<<"$(pixel_of_square "$3" "$4")"
    local i
    for i in 0 1 2; do
        ((a[i] - b[i] <= 12 && b[i] - a[i] <= 12)) || return 1
    done
}

play() {
    large=$1
    shift
    game_dir="$work/game-$large"
    log_lines_read=0
    KORVAN_COMPUTER=2 start_game_copy "$@"
    expect "Start Korvan 1.0.0..."
    local name
    for name in field_start_x field_start_y place_size menu_arrow_1_x menu_arrow_1_y \
                menu_arrow_3_x menu_arrow_3_y menu_arrow_6_x menu_arrow_6_y button_x button_y \
                button_w button_h button_gap; do
        printf -v "$name" %s "$(value "$name")"
    done
    picture_w=$(value screen_width) picture_h=$(value screen_height)
    # The arrow picture's height, from its PNG header.
    arrow_h=$(od -An -tu1 -j20 -N4 "$game_dir/img/${picture_w}x${picture_h}/arrow.png" |
              awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    if [ -n "$resize_to" ]; then
        timeout 10 xdotool windowsize --sync "$window" $resize_to || fail "the window was not resized"
        game_idle || fail "the game did not come back to its reader after the resize"
    fi
    measure_window

    echo "$picture_w x $picture_h${resize_to:+ in a window of $resize_to}: the title, the menu"
    # A double click on the title, where Exit Game's words stand once the menu opens: the title's
    # click ends there, and its second click picks nothing.
    to_window $((menu_arrow_6_x + 40)) $((menu_arrow_6_y + arrow_h / 2))
    mouse mousemove --window "$window" $point click --repeat 2 --delay 80 1
    click_entry "$menu_arrow_1_x" "$menu_arrow_1_y"
    expect "Menu: Return to Game"

    echo "white (2,3) -> (3,4) by two clicks, the computer answers"
    click_square 2 3
    click_square 3 4
    expect "Game: 1. 9-14"
    expect "Computer: [7,6] to [6,5]"
    expect "Game: 1... 24-19"
    shows_like 3 4 4 1 || fail "(3,4) does not show a white man"
    shows_like 2 3 1 4 || fail "(2,3) does not show an empty square"

    echo "a hint, a drag, taken back"
    click_button 1
    expect "Hint: [1,2] to [2,3]"
    square_middle 6 3
    mouse mousemove --window "$window" $point mousedown 1
    square_middle 7 4
    mouse mousemove --window "$window" $point
    square_middle 7 4
    mouse mousemove --window "$window" $point mouseup 1
    expect "Game: 2. 11-16"
    expect "Computer: [8,7] to [7,6]"
    expect "Game: 2... 28-24"
    shows_like 7 4 4 1 || fail "the dragged man is not on (7,4)"
    click_button 0
    expect "Game: Take back"
    shows_like 6 3 4 1 || fail "the man is not back on (6,3)"

    echo "a right click opens the menu: save; the menu button, Exit Game"
    to_window $((picture_w / 2)) $((picture_h / 2))
    click_at 3
    click_entry "$menu_arrow_3_x" "$menu_arrow_3_y"
    expect "Menu: Save Game: OK!"
    save_holds "$expected_save" || fail "korvan.sav does not hold the game taken back"
    click_button 2
    to_window $((menu_arrow_6_x + 40)) $((menu_arrow_6_y + arrow_h / 2))
    timeout 10 xdotool mousemove --window "$window" $point click 1 || fail "xdotool could not click"
    expect "Menu: Exit Game"
    await_exit
    [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
    korvan_pid=
}

start_screen
if [ -n "$resize_to" ]; then
    play 0
else
    play 0
    play 1 800x600
fi
echo "A game against the computer played with the mouse alone."
