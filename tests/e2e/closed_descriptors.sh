#!/usr/bin/env bash
# closed_descriptors.sh: the game started with standard output, standard error or standard input
# closed, in a real window on a virtual X screen. Each closed descriptor is /dev/null in the
# running game, and the game plays, saves and ends on SIGTERM with status 0 as usual.
# Usage: closed_descriptors.sh RUN_DIRECTORY   (korvan beside img/)
set -euo pipefail

if [ $# -ne 1 ] || [ ! -x "$1/korvan" ] || [ ! -e "$1/img/320x240/title.png" ]; then
    echo "Usage: $0 RUN_DIRECTORY (a built korvan beside img/)" >&2
    exit 2
fi
run_dir=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/korvan-closed.XXXXXX)
case_name=none
source "$(dirname "$0")/x_screen.sh"

fail() {
    echo "FAIL ($case_name): $*" >&2
    for file in log err; do
        echo "--- $file ---" >&2
        cat "$work/$case_name/$file" >&2 2>/dev/null || true
    done
    exit 1
}

# A new game as Save Game writes it, no line feed at the end.
new_game_save=$'01010101\n10101010\n01010101\n00000000\n00000000\n30303030\n03030303\n30303030\n1880000'
save_matches() {
    [ -e "$work/$case_name/korvan.sav" ] &&
        [ "$(cat "$work/$case_name/korvan.sav"; echo .)" = "$new_game_save." ]
}

start_screen
echo "Virtual screen $DISPLAY"
for closed in 1 2 0; do
    case $closed in
    0) case_name=stdin-closed ;;
    1) case_name=stdout-closed ;;
    2) case_name=stderr-closed ;;
    esac
    echo "== $case_name"
    mkdir "$work/$case_name"
    ln -s "$run_dir/img" "$work/$case_name/img"
    (
        cd "$work/$case_name"
        case $closed in
        0) exec "$run_dir/korvan" <&- >log 2>err ;;
        1) exec "$run_dir/korvan" >&- 2>err ;;
        2) exec "$run_dir/korvan" >log 2>&- ;;
        esac
    ) &
    korvan_pid=$!
    find_window
    game_idle || fail "the title does not wait for START"
    [ "$(readlink "/proc/$korvan_pid/fd/$closed")" = /dev/null ] ||
        fail "descriptor $closed is $(readlink "/proc/$korvan_pid/fd/$closed" || echo closed), not /dev/null"
    press Escape         # the main menu
    press Down 2         # Save Game
    press Return
    wait_for 10 save_matches || fail "korvan.sav does not hold the new game"
    kill -TERM "$korvan_pid"
    await_exit
    [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
    if [ "$closed" -ne 1 ]; then
        [ "$(cat "$work/$case_name/log")" = $'Start Korvan 1.0.0...\nMenu: Save Game: OK!' ] ||
            fail "the log is not as expected"
    fi
    if [ "$closed" -ne 2 ]; then
        [ ! -s "$work/$case_name/err" ] || fail "something on standard error"
    fi
    echo "   ok"
done
echo "With any standard descriptor closed the game plays, saves and ends as usual."
