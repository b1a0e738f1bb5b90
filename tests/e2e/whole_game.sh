#!/usr/bin/env bash
# whole_game.sh: plays Korvan in a real window on a virtual X screen, once in each layout:
# two-player mode from the configuration menu, one move for each side, save, load and exit.
# Checks the save file's bytes, the whole log and the exit status.
# Usage: whole_game.sh RUN_DIRECTORY   (the directory that holds korvan and img/)
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "Usage: $0 RUN_DIRECTORY (the directory holding korvan and img/)" >&2
    exit 2
fi
if [ ! -x "$1/korvan" ] || [ ! -e "$1/img/320x240/title.png" ] || [ ! -e "$1/img/800x600/title.png" ]; then
    echo "FAIL: $1 holds no built korvan with its pictures: build the project first" >&2
    exit 1
fi
run_dir=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/korvan-e2e.XXXXXX)
layout=none
game_dir=$work
source "$(dirname "$0")/x_screen.sh"

fail() {
    echo "FAIL ($layout): $*" >&2
    show_game_files
    echo "--- expected korvan.sav ---" >&2
    printf %s "$expected_save" | od -c >&2
    exit 1
}

# Board after white (2,3)->(3,4) and black (1,6)->(2,5); then player 1, counters 8 and 8, the
# last move's target (2,5), nothing moved or beaten in the new turn. No line feed at the end.
expected_save=$'01010101\n10101010\n00010101\n00100000\n03000000\n00303030\n03030303\n30303030\n1882500'
expected_log='Start Korvan 1.0.0...
Menu: Config
Conf: Switch Mode to Multiplayer
Conf: Exit
Menu: Return to Game
Menu: Save Game: OK!
Menu: Load Game: OK!
Menu: Exit Game'

# play_layout NAME [ARGUMENT]
play_layout() {
    layout=$1
    shift
    game_dir="$work/$layout"
    echo "== $layout: starting korvan $*"
    start_game_copy "$@"

    echo "   title, configuration: two players"
    press Escape         # START ends the title wait; the main menu opens on Return to Game
    press Down 4         # Config
    press Return
    press Return         # game mode: two players
    press Up             # exit
    press Return         # back in the main menu, arrow on Config
    echo "   return to the game"
    press Up 4           # Return to Game
    press Return

    echo "   white (2,3) -> (3,4), black (1,6) -> (2,5)"
    white_steps
    press n              # end of white's turn
    press Left 2         # cursor from (3,4) to (1,6)
    press Down 2
    press space          # choose the black man
    press Right          # to (2,5)
    press Up
    press Return         # move
    press n              # end of black's turn

    echo "   save"
    press Escape         # main menu, arrow on Return to Game
    press Down 2         # Save Game
    press Return
    wait_for 10 save_holds "$expected_save" || fail "korvan.sav does not hold the expected game"

    echo "   load, exit"
    press Escape         # main menu, arrow on Save Game
    press Down           # Load Game
    press Return
    press Escape         # main menu, arrow on Load Game
    press Down 2         # Exit Game
    timeout 10 xdotool key Return || fail "xdotool could not press Return"

    await_exit
    [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
    save_holds "$expected_save" || fail "korvan.sav changed after the load"
    [ "$(cat "$game_dir/korvan.log"; echo .)" = "$expected_log"$'\n.' ] ||
        fail "the log is not as expected"
    echo "   ok"
}

start_screen
echo "Virtual screen $DISPLAY"
play_layout 320x240
play_layout 800x600 large
echo "Whole game played in both layouts."
