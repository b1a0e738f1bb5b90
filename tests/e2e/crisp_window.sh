#!/usr/bin/env bash
# crisp_window.sh RUN_DIRECTORY X_PROBE PNG_PIXEL: the game's window on a 1920 x 1200 virtual X
# screen shows its squares pixel for pixel as the art draws them: at the layout's own size the
# layout's pictures, in a window twice as large and full-screen (1600 x 1200 between bars) the
# pictures drawn at twice the size; a click there still reaches its square. Both layouts, the
# 320 x 240 full-screen five times as large.
set -euo pipefail
run_dir=$(cd "$1" && pwd)
x_probe=$2
png_pixel=$3
work=$(mktemp -d /tmp/korvan-crisp.XXXXXX)
screen_size=1920x1200
source "$(dirname "$0")/x_screen.sh"

# The picture an initial board shows on square (x, y): white men on the first three rows, black
# men on the last three.
picture_of() {
    if ((($1 + $2) % 2 == 0)); then
        echo white.png
    elif (($2 <= 3)); then
        echo unit_1.png
    elif (($2 >= 6)); then
        echo unit_3.png
    else
        echo black.png
    fi
}
squares=("2 1" "1 2" "4 5" "5 5" "3 6" "8 7")
# check_squares WINDOW LEFT TOP SCALE WHAT: where the picture lies at (LEFT, TOP) of the window at
# a scale, three points of each square, each the last of the window's pixels that one of the
# layout's covers, show the picture set's pixel there.
check_squares() {
    local window=$1 left=$2 top=$3 scale=$4 what=$5 square sx sy point ix iy set
    set=$layout_dir
    ((scale == 1)) || set="$layout_dir@$scale"
    for square in "${squares[@]}"; do
        read -r sx sy <<<"$square"
        for point in "1 1" "$((size / 2)) $((size / 2))" "$((size - 2)) $((size / 4))"; do
            read -r ix iy <<<"$point"
            local wx=$((left + scale * (board_x + size * (sx - 1) + ix) + scale - 1))
            local wy=$((top + scale * (board_y + size * (sy - 1) + iy) + scale - 1))
            local shown art
            shown=$("$x_probe" pixel "$window" "$wx" "$wy")
            art=$("$png_pixel" "$game_dir/img/$set/$(picture_of "$sx" "$sy")" \
                  $((scale * ix + scale - 1)) $((scale * iy + scale - 1)))
            [ "$shown" = "$art" ] ||
                fail "$what: square ($sx,$sy) shows $shown at ($wx, $wy), the art $art ($set)"
        done
    done
}
resize() {
    timeout 10 xdotool windowsize "$window" "$1" "$2" || fail "xdotool could not resize the window"
    nap 0.3
    game_idle || fail "the game did not come back to its reader after the resize to $1x$2"
    local size_now
    size_now=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    [ "$size_now" = "$1x$2" ] || fail "the window is $size_now, not $1x$2"
}
# click_square X Y LEFT: a click on the full screen in the middle of the square, the picture
# at LEFT shown 1200 / picture_h times.
click_square() {
    local x=$(($3 + 1200 * (board_x + size * ($1 - 1) + size / 2) / picture_h))
    local y=$((1200 * (board_y + size * ($2 - 1) + size / 2) / picture_h))
    timeout 10 xdotool mousemove "$x" "$y" click 1 || fail "xdotool could not click"
    nap 0.15
    game_idle || fail "the game did not come back to its reader after a click on ($1,$2)"
}
# play LAYOUT_WIDTH LAYOUT_HEIGHT BOARD_X BOARD_Y SQUARE [ARGUMENT]
play() {
    picture_w=$1 picture_h=$2 board_x=$3 board_y=$4 size=$5
    layout_dir=${1}x$2
    shift 5
    game_dir="$work/game-$layout_dir"
    log_lines_read=0
    start_game_copy "$@"
    timeout 10 xdotool windowmove --sync "$window" 0 0 || fail "xdotool could not move the window"
    press Escape   # the main menu
    press Return   # Return to Game: the board, the cursor on (1,1)
    expect "Start Korvan 1.0.0..."
    expect "Menu: Return to Game"
    echo "$layout_dir: its own size, twice, full-screen"
    check_squares "$window" 0 0 1 "the $layout_dir window at its own size"
    resize $((2 * picture_w)) $((2 * picture_h))
    check_squares "$window" 0 0 2 "a window twice the $layout_dir layout"
    press F11
    expect "Conf: Switch Fullscreen On"
    # 1920 x 1200 shows the picture 1200 / picture_h times, centred between bars left and right:
    # at twice the size, the set drawn twice as large; 320 x 240 five times, from the largest set.
    local scale=$((1200 / picture_h)) left
    left=$(((1920 - 1200 * picture_w / picture_h) / 2))
    if ((scale * picture_h == 1200 && scale <= 3)); then
        check_squares root "$left" 0 "$scale" "full-screen"
    fi
    # White's man (2,3) to (3,4) by two clicks on the full screen, found in the save.
    click_square 2 3 "$left"
    click_square 3 4 "$left"
    press Escape   # the main menu, on Return to Game
    press Down 2   # Save Game
    press Return
    expect "Menu: Save Game: OK!"
    local board=$'01010101\n10101010\n00010101\n00100000\n00000000\n30303030\n03030303\n30303030'
    [ "$(head -n 8 "$game_dir/korvan.sav")" = "$board" ] ||
        fail "$layout_dir full-screen: the clicks did not move white's man (2,3) to (3,4)"
    press F11
    expect "Conf: Switch Fullscreen Off"
    kill -TERM "$korvan_pid"
    await_exit
}

start_screen
play 800 600 200 100 50 large
play 320 240 110 10 25
echo "PASS: the squares show the art drawn at the size they are shown, and clicks reach them"
