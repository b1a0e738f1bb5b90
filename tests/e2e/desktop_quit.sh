#!/usr/bin/env bash
# desktop_quit.sh: the desktop program's ways out and its log, in a real window on a virtual X
# screen: the window's close button on the title, SIGTERM in a menu, SIGINT (Ctrl+C) in a turn
# and the window destroyed by another program each end it with status 0 and a complete log; the
# log reaches a file line by line while the game runs; a log reader that goes away does not end
# it; started without its pictures it says why and exits with status 1.
# Usage: desktop_quit.sh RUN_DIRECTORY CLOSE_WINDOW   (korvan beside img/; the close_window tool)
set -euo pipefail

if [ $# -ne 2 ] || [ ! -x "$1/korvan" ] || [ ! -e "$1/img/320x240/title.png" ] || [ ! -x "$2" ]; then
    echo "Usage: $0 RUN_DIRECTORY CLOSE_WINDOW (a built korvan beside img/, the close_window tool)" >&2
    exit 2
fi
run_dir=$(cd "$1" && pwd)
close_window=$2
work=$(mktemp -d /tmp/korvan-quit.XXXXXX)
case_name=none
source "$(dirname "$0")/x_screen.sh"

fail() {
    echo "FAIL ($case_name): $*" >&2
    echo "--- log ---" >&2
    cat "$work/$case_name.log" >&2 || true
    echo "--- standard error ---" >&2
    cat "$work/$case_name.err" >&2 || true
    exit 1
}

# start_game NAME: korvan in its run directory, the log in NAME.log; Ctrl+C reaches it as it
# would in a terminal (a background job of a script otherwise ignores SIGINT).
start_game() {
    case_name=$1
    echo "== $case_name"
    (cd "$run_dir" && exec env --default-signal=INT ./korvan >"$work/$case_name.log" 2>"$work/$case_name.err") &
    korvan_pid=$!
    find_window
    game_idle || fail "the title does not wait for START"
}

# expect_end STATUS LOG: the game has ended with the status and the whole log.
expect_end() {
    await_exit
    [ "$game_status" -eq "$1" ] || fail "exit status $game_status, expected $1"
    [ "$(cat "$work/$case_name.log"; echo .)" = "$2." ] || fail "the log is not as expected"
    echo "   ok"
}

start_line=$'Start Korvan 1.0.0...\n'
log_holds_start_line() {
    [ "$(cat "$work/$case_name.log"; echo .)" = "$start_line." ]
}

start_screen
echo "Virtual screen $DISPLAY"

start_game close-on-the-title
# Line-buffered: the start line is in the file while the game waits.
wait_for 5 log_holds_start_line || fail "the log file lacks the start line while the game runs"
"$close_window" "$window" || fail "close_window could not send its message"
expect_end 0 "$start_line"

start_game sigterm-in-the-configuration-menu
press Escape         # the main menu
press Down 4         # Config
press Return
kill -TERM "$korvan_pid"
expect_end 0 "${start_line}Menu: Config"$'\n'

start_game sigint-in-a-turn
press Escape         # the main menu
press Return         # Return to Game
press Right          # the cursor, in white's turn
kill -INT "$korvan_pid"
expect_end 0 "${start_line}Menu: Return to Game"$'\n'

# Another program on the display destroys the window while the game waits in a turn: the game
# ends as the close button ends it, with nothing on standard error.
start_game window-destroyed-in-a-turn
press Escape         # the main menu
press Return         # Return to Game
"$close_window" --destroy "$window" || fail "close_window could not destroy the window"
expect_end 0 "${start_line}Menu: Return to Game"$'\n'
[ ! -s "$work/$case_name.err" ] || fail "something on standard error"

# The log read by head -1, which leaves after the start line: the next lines find no reader.
case_name=closed-log-reader
echo "== $case_name"
mkfifo "$work/pipe"
head -n 1 <"$work/pipe" >"$work/$case_name.log" &
head_pid=$!
(cd "$run_dir" && exec ./korvan >"$work/pipe" 2>"$work/$case_name.err") &
korvan_pid=$!
find_window
game_idle || fail "the title does not wait for START"
reader_gone() { ! kill -0 "$head_pid" 2>/dev/null; }
wait_for 10 reader_gone || fail "head never had its line: the start line did not reach the pipe"
press Escape         # the main menu
press Return         # Return to Game: its log line finds no reader
press Escape         # the main menu again, arrow on Return to Game
press Up             # Exit Game
timeout 10 xdotool key Return || fail "xdotool could not press Return"
expect_end 0 "$start_line"

# Started away from its pictures: one line on standard error, nothing on the log, status 1.
# Without img/ at all, and with the small layout's pictures only but the large layout asked for.
mkdir -p "$work/nowhere" "$work/small-only/img"
cp -R "$run_dir/img/320x240" "$work/small-only/img/"
for start in "nowhere img/320x240" "small-only img/800x600 large"; do
    read -r directory pictures argument <<<"$start"
    case_name=without-$pictures
    case_name=${case_name//\//-}
    echo "== $case_name: started in $directory ${argument:-}"
    status=0
    (cd "$work/$directory" && exec timeout 10 "$run_dir/korvan" ${argument:-} \
        >"$work/$case_name.log" 2>"$work/$case_name.err") || status=$?
    [ "$status" -eq 1 ] || fail "exit status $status, expected 1"
    [ ! -s "$work/$case_name.log" ] || fail "something on the log"
    expected="Korvan: cannot enter the picture directory $pictures/ (No such file or directory): start Korvan from the directory that holds img/, or with the installed launcher korvan"
    [ "$(cat "$work/$case_name.err"; echo .)" = "$expected"$'\n.' ] ||
        fail "standard error does not say why"
    echo "   ok"
done
echo "Every way out ends the game as it should."
