#!/usr/bin/env bash
# window_scale.sh RUN_DIRECTORY X_PROBE: the game's window resized on a virtual X screen
# (1024 x 768): at half, one and a half and twice the layout's size, wide and tall, each corner
# square's centre shows that square's colour, scaled, and the bars beside the picture are black;
# the keys still play after a resize; full-screen fills the screen with the board and goes back
# to the window's size; a layout switch keeps the window's size, or full-screen; a resize far
# past the screen is taken back within it. The 320 x 240 layout.
set -euo pipefail
run_dir=$(cd "$1" && pwd)
x_probe=$2
work=$(mktemp -d /tmp/korvan-scale.XXXXXX)
source "$(dirname "$0")/x_screen.sh"
game_dir="$work/game"

picture_width=320 picture_height=240 board_x=110 board_y=10 square=25

# fit WIDTH HEIGHT: the picture's place in a window of that size, scaled to fit with its aspect
# kept and centred: fit_x, fit_y, fit_width, fit_height.
fit() {
    if (($1 * picture_height <= $2 * picture_width)); then
        fit_width=$1 fit_height=$((picture_height * $1 / picture_width))
    else
        fit_height=$2 fit_width=$((picture_width * $2 / picture_height))
    fi
    fit_x=$((($1 - fit_width) / 2)) fit_y=$((($2 - fit_height) / 2))
}
# shown WINDOW X Y: the colour the window shows where the picture's pixel (X, Y) is, once scaled.
shown() {
    "$x_probe" pixel "$1" $((fit_x + (2 * $2 + 1) * fit_width / (2 * picture_width))) \
        $((fit_y + (2 * $3 + 1) * fit_height / (2 * picture_height)))
}
# near "R G B" "R G B": the colours differ by at most 24 in each channel, as the smoothing may
# shift a square's colour, which differs from its neighbours' by far more.
near() {
    local a=($1) b=($2) i
    for i in 0 1 2; do
        ((${a[i]} - ${b[i]} <= 24 && ${b[i]} - ${a[i]} <= 24)) || return 1
    done
}
corners=("1 1" "8 1" "1 8" "8 8")
centre_of() {
    echo $((board_x + square * ($1 - 1) + square / 2)) $((board_y + square * ($2 - 1) + square / 2))
}
declare -A colour_of
# check_corners WINDOW WHAT: each corner square's centre shows the colour it had unscaled.
check_corners() {
    local corner shown_colour
    for corner in "${corners[@]}"; do
        shown_colour=$(shown "$1" $(centre_of $corner))
        near "$shown_colour" "${colour_of[$corner]}" ||
            fail "$2: square ($corner) shows $shown_colour at its centre, not ${colour_of[$corner]}"
    done
}
# resize WIDTH HEIGHT: the window resized by another program, as a window manager does.
resize() {
    timeout 10 xdotool windowsize "$window" "$1" "$2" || fail "xdotool could not resize the window"
    nap 0.3
    game_idle || fail "the game did not come back to its reader after the resize to $1x$2"
    local size
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    [ "$size" = "$1x$2" ] || fail "the window is $size, not $1x$2"
    fit "$1" "$2"
}
black_at() {
    local colour
    colour=$("$x_probe" pixel "$window" "$1" "$2")
    [ "$colour" = "0 0 0" ] || fail "$3: the bar at ($1, $2) shows $colour, not black"
}

start_screen
start_game_copy
# In the screen's corner, so that every size fits on the screen, whose pixels alone can be read.
timeout 10 xdotool windowmove --sync "$window" 0 0 || fail "xdotool could not move the window"
press Escape   # the main menu
press Return   # Return to Game: the board, the cursor on (1,1)
expect "Start Korvan 1.0.0..."
expect "Menu: Return to Game"

# The colours unscaled, in the layout's own size; the cursor's two pixels inside its corner.
fit $picture_width $picture_height
for corner in "${corners[@]}"; do
    colour_of[$corner]=$(shown "$window" $(centre_of $corner))
done
cursor=$(shown "$window" $((board_x + 2)) $((board_y + 2)))

for size in "160 120 half" "480 360 one and a half" "960 240 wide" "320 720 tall" "640 480 twice"; do
    set -- $size
    resize "$1" "$2"
    check_corners "$window" "at $1x$2"
done
# The bars of the wide and tall windows.
resize 960 240
black_at 0 120 "wide"
black_at 959 120 "wide"
resize 320 720
black_at 160 0 "tall"
black_at 160 719 "tall"

# Twice the size, sharp: the cursor shows its own colour after white's step, and the move is in
# the save.
resize 640 480
white_steps
[ "$(shown "$window" $((board_x + 2 * square + 2)) $((board_y + 3 * square + 2)))" = "$cursor" ] ||
    fail "after the keys the cursor does not show on (3,4)"
press Escape   # the main menu, on Return to Game
press Down 2   # Save Game
press Return
expect "Menu: Save Game: OK!"
board=$'01010101\n10101010\n00010101\n00100000\n00000000\n30303030\n03030303\n30303030'
[ "$(head -n 8 "$game_dir/korvan.sav")" = "$board" ] || fail "the save does not hold white's step"

# Full-screen: the whole screen, 1024 x 768, shows the board scaled; off again, the window is as
# it was.
press Escape   # the main menu, on Save Game
press Down 2   # Config
press Return
expect "Menu: Config"
press Down 2   # Full-screen
press Return
expect "Conf: Switch Fullscreen On"
press Down     # Exit
press Return
expect "Conf: Exit"
press Up 4     # Return to Game
press Return
expect "Menu: Return to Game"
fit 1024 768
check_corners root "full-screen"
press Escape
press Down 4
press Return
expect "Menu: Config"
press Down 2
press Return
expect "Conf: Switch Fullscreen Off"
window_is() {
    local size
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    [ "$size" = "$1" ] || fail "$2: the window is $size, not $1"
}
window_is 640x480 "after full-screen"
# A layout switch keeps the size the player gave the window, and full-screen stays full-screen.
press Up       # Resolution
press Return
expect "Conf: Switch Resolution to 800 * 600"
window_is 640x480 "after the switch to 800 x 600"
press Down 2   # Full-screen
press Return
expect "Conf: Switch Fullscreen On"
press Up       # Resolution
press Return
expect "Conf: Switch Resolution to 320 * 240"
window_is 1024x768 "after the switch to 320 x 240 in full-screen"
press Down 2
press Return
expect "Conf: Switch Fullscreen Off"
window_is 640x480 "after full-screen and a switch"
# Another program resizes the window far past the screen: the game takes it back within the
# screen, and plays on; then ends at once.
for size in "16384 16384" "16384 1"; do
    timeout 10 xdotool windowsize "$window" $size || fail "xdotool could not resize the window"
    nap 0.3
    game_idle || fail "the game did not come back to its reader after a resize to $size"
    size_now=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    ((${size_now%x*} <= 1024 && ${size_now#*x} <= 768)) ||
        fail "a resize to $size left the window at $size_now, beyond the screen"
done
press Down     # Exit
press Return
expect "Conf: Exit"
kill -TERM "$korvan_pid"
await_exit
echo "PASS: the window scales its picture at every size and in full-screen, and the keys still play"
