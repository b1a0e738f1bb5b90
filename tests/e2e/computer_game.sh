#!/usr/bin/env bash
# computer_game.sh: plays Korvan against the computer in a real window on a virtual X screen:
# started with KORVAN_COMPUTER=2, white steps (2,3) -> (3,4) and ends its turn, the computer
# answers, then save and exit. Checks the log, the save file's bytes and the exit status.
# Usage: computer_game.sh RUN_DIRECTORY   (the directory that holds korvan and img/)
set -euo pipefail

if [ $# -ne 1 ] || [ ! -x "$1/korvan" ] || [ ! -e "$1/img/320x240/title.png" ]; then
    echo "Usage: $0 RUN_DIRECTORY (the directory holding a built korvan and img/)" >&2
    exit 2
fi
run_dir=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/korvan-computer.XXXXXX)
source "$(dirname "$0")/x_screen.sh"

game_dir="$work/game"
# The computer's answer to white's first step at level 2; then player 1, counters 8 and 8, the
# computer's target (6,5), nothing moved or beaten in white's new turn.
expected_save=$'01010101\n10101010\n00010101\n00100000\n00000300\n30303000\n03030303\n30303030\n1886500'
expected_log='Start Korvan 1.0.0...
Menu: Return to Game
Game: 1. 9-14
Computer: [7,6] to [6,5]
Game: 1... 24-19
Menu: Save Game: OK!
Menu: Exit Game'

start_screen

KORVAN_COMPUTER=2 start_game_copy

echo "title, return to the game in single-player mode"
press Escape
press Return
echo "white (2,3) -> (3,4), then the computer"
white_steps
press n              # the computer moves and hands the turn back
echo "save, exit"
press Escape
press Down 2         # Save Game
press Return
wait_for 10 save_holds "$expected_save" || fail "korvan.sav does not hold the game after the computer's move"
press Escape
press Down 3         # Exit Game
timeout 10 xdotool key Return || fail "xdotool could not press Return"
await_exit
[ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
[ "$(cat "$game_dir/korvan.log"; echo .)" = "$expected_log"$'\n.' ] || fail "the log is not as expected"
! grep -q KORVAN_COMPUTER "$game_dir/korvan.err" || fail "the switch was refused"
echo "A game against the computer played, saved and left."
