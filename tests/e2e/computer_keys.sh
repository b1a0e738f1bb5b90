#!/usr/bin/env bash
# computer_keys.sh: a game against the computer in a real window on a virtual X screen, played
# with the keys of a computer game: H for a hint, Return to play it, Backspace to take back (a
# move of this turn, then the computer's reply with white's move before it), the level changed in
# the configuration menu, and Exit Game leaving a changed game at once, without a question: the
# game is kept for the next start. Checks the log, the save file's bytes and the exit status.
# Usage: computer_keys.sh RUN_DIRECTORY   (the directory that holds korvan and img/)
set -euo pipefail

if [ $# -ne 1 ] || [ ! -x "$1/korvan" ] || [ ! -e "$1/img/320x240/title.png" ]; then
    echo "Usage: $0 RUN_DIRECTORY (the directory holding a built korvan and img/)" >&2
    exit 2
fi
run_dir=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/korvan-computer-keys.XXXXXX)
source "$(dirname "$0")/x_screen.sh"

game_dir="$work/game"
# Taken back to the start of the game: the new game's board, white to move, nothing moved.
new_game_save=$'01010101\n10101010\n01010101\n00000000\n00000000\n30303030\n03030303\n30303030\n1880000'

start_screen

KORVAN_COMPUTER=2 start_game_copy

echo "title, return to the game"
press Escape
press Return
echo "a hint, played, taken back"
press h
press Return
press BackSpace
echo "the hint again, played, the computer's reply, both taken back"
press h
press Return
press n
press BackSpace
echo "save: the new game's position"
press Escape
press Down 2         # Save Game
press Return
wait_for 10 save_holds "$new_game_save" || fail "korvan.sav does not hold the new game after the take-backs"
echo "level 2 to level 3 in the configuration menu"
press Escape         # the menu opens on Save Game
press Down 2         # Config
press Return
press Return         # game mode: level 3
press Up             # exit
press Return
press Up 4           # Return to Game
press Return
echo "a changed game: Exit Game leaves at once"
press h
press Return
press Escape
press Down 5         # Exit Game
timeout 10 xdotool key Return || fail "xdotool could not press Return"
await_exit
[ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"

log=$(cat "$game_dir/korvan.log")
hint='Hint: \[[1-8],[1-8]\] to \[[1-8],[1-8]\]'
pattern="^Start Korvan 1\.0\.0\.\.\.
Menu: Return to Game
($hint)
Game: 1\. [0-9]+-[0-9]+
Game: Take back
($hint)
Game: 1\. [0-9]+-[0-9]+
Computer: \[[1-8],[1-8]\] to \[[1-8],[1-8]\]
Game: 1\.\.\. [0-9]+-[0-9]+
Game: Take back
Menu: Save Game: OK!
Menu: Config
Conf: Switch Mode to Singleplayer 3
Conf: Exit
Menu: Return to Game
($hint)
Game: 1\. [0-9]+-[0-9]+
Menu: Exit Game$"
[[ $log =~ $pattern ]] || fail "the log is not as expected"
# The same position at the same level gives the same hint each time (the third is at level 3).
[ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] || fail "the same position gave different hints"
# Each move's line in the notation names the squares of the hint or computer's move before it,
# numbered 1 to 32 row by row from the top: after a take-back the game's moves are numbered
# again from the turn it went back to.
previous=
while IFS= read -r line; do
    if [[ $previous =~ ^(Hint|Computer):\ \[([1-8]),([1-8])\]\ to\ \[([1-8]),([1-8])\]$ ]]; then
        from=$((4 * (BASH_REMATCH[3] - 1) + (BASH_REMATCH[2] - 1) / 2 + 1))
        to=$((4 * (BASH_REMATCH[5] - 1) + (BASH_REMATCH[4] - 1) / 2 + 1))
        [[ $line =~ ^Game:\ 1\.(\.\.)?\ $from-$to$ ]] ||
            fail "\"$line\" does not name the move of \"$previous\""
    fi
    previous=$line
done <<<"$log"
! grep -q KORVAN_COMPUTER "$game_dir/korvan.err" || fail "the switch was refused"
[ -s "$game_dir/korvan.resume" ] || fail "the changed game was not kept"
echo "A game against the computer played with hints, take-backs, a new level and kept at the exit."
