#!/usr/bin/env bash
# record_keys.sh: a game against the computer in a real window on a virtual X screen, its moves
# recorded: the log's lines in the notation, Ctrl+S writing the PDN file the command line names,
# Ctrl+O refusing a broken file in one line and opening a good one, Page Up
# and Page Down stepping through it, and the kept game carrying the record when the game is left.
# Usage: record_keys.sh RUN_DIRECTORY   (the directory that holds korvan and img/)
set -euo pipefail

if [ $# -ne 1 ] || [ ! -x "$1/korvan" ] || [ ! -e "$1/img/320x240/title.png" ]; then
    echo "Usage: $0 RUN_DIRECTORY (the directory holding a built korvan and img/)" >&2
    exit 2
fi
run_dir=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/korvan-record-keys.XXXXXX)
source "$(dirname "$0")/x_screen.sh"

game_dir="$work/game"
pdn="$game_dir/mine.pdn"

# log_holds PATTERN: a line of the log matches the extended pattern whole.
log_holds() {
    grep -Eq "^($1)\$" "$game_dir/korvan.log"
}
expect_line() {
    wait_for 10 log_holds "$1" || fail "no log line matches \"$1\""
}

start_screen
KORVAN_COMPUTER=1 start_game_copy mine.pdn

echo "title, return to the game, white's step and the computer's reply in the notation"
press Escape
press Return
white_steps          # (2,3) to (3,4): 9-14
press n
expect_line 'Game: 1\. 9-14'
expect_line 'Game: 1\.\.\. [0-9]+-[0-9]+'

echo "Ctrl+S: the named file, with Korvan's GameType and the moves"
press ctrl+s
expect_line "PDN: Save $pdn: OK!"
grep -q '^\[GameType "42,W,8,8,N1,0"\]$' "$pdn" || fail "no GameType in $(cat "$pdn")"
grep -Eq '^1\. 9-14 [0-9]+-[0-9]+ \*$' "$pdn" || fail "the moves are not in $(cat "$pdn")"

echo "Ctrl+O: a broken file changes nothing and says where"
printf '[GameType "42,W,8,8,N1,0"]\n1. 9-14 {never closed\n' >"$pdn"
press ctrl+o
expect_line "PDN: Open $pdn: Failed! line 2: a comment \\{ that never ends"

echo "Ctrl+O: a file written from the standard, stepped back and forward"
cat >"$pdn" <<'GAME'
[Event "Club evening"]
[Site "Leiden NED"]
[Date "2026.11.30"]
[Round "3"]
[White "Doe, Jane"]
[Black "Roe, Richard"]
[Result "*"]
[GameType "42,W,8,8,N1,0"]

1. 11-15 22-18 2. 15x22 {the man takes} 25x18 *
GAME
press ctrl+o
expect_line "PDN: Open $pdn: OK!"
press Home           # the start
press Next           # Page Down: after the first turn
press End            # the game as it stands
press Prior          # Page Up: after the first turn again

echo "Exit Game: the kept game is the board after the first turn, with the whole record"
press Escape
press Down 5         # Exit Game
timeout 10 xdotool key Return || fail "xdotool could not press Return"
await_exit
[ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
kept=$(cat "$game_dir/korvan.resume")
after_first_turn=$'01010101\n10101010\n01010001\n00001000\n00030000\n30003030\n03030303\n30303030\n1880000'
[ "$(sed -n 2,10p "$game_dir/korvan.resume")" = "$after_first_turn" ] ||
    fail "the kept board is not the one stepped back to: $kept"
grep -Eq '^record 1 0 [0-4]{32} 11-15 22-18 15x22 25x18$' "$game_dir/korvan.resume" ||
    fail "the kept game has no record: $kept"
echo "PASS"
