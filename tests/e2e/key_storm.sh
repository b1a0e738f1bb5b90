#!/usr/bin/env bash
# key_storm.sh: PRESSES key presses sent at once, with a pointer motion between each two, to the
# configuration menu of a game that is stopped meanwhile, in a real window on a virtual X screen:
# every press is taken, in order, one log line each. The X server keeps them for the stopped
# game, which finds them all waiting when it goes on, as a busy game does.
# Usage: key_storm.sh RUN_DIRECTORY [PRESSES]   (korvan beside img/; 1000 presses by default)
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -x "$1/korvan" ] || [ ! -e "$1/img/320x240/title.png" ]; then
    echo "Usage: $0 RUN_DIRECTORY [PRESSES] (a built korvan beside img/)" >&2
    exit 2
fi
run_dir=$(cd "$1" && pwd)
presses=${2:-1000}
work=$(mktemp -d /tmp/korvan-storm.XXXXXX)
source "$(dirname "$0")/x_screen.sh"

game_dir="$work/game"

start_screen
echo "Virtual screen $DISPLAY"
open_configuration

# The game mode's entry, confirmed PRESSES times: by Return and space in turn, both of which
# confirm, two milliseconds apart. (SDL 1.2 takes a key let go and pressed again within 2 ms for a
# held key's repeat, and SDL 2 under sdl12-compat drops a press that comes in the same instant as
# the release before it: no player's fingers give either.) The game is stopped meanwhile, so all
# of them wait for it at once. Each press switches between one and two players.
storm=()
for ((press = 0; press < presses; press++)); do
    ((press % 2)) && storm+=(key --delay 2 space) || storm+=(key --delay 2 Return)
    storm+=(mousemove --window "$window" $((press % 300 + 10)) $((press % 200 + 20)))
done
kill -STOP "$korvan_pid"
timeout 60 xdotool "${storm[@]}" || fail "xdotool could not send the storm"
kill -CONT "$korvan_pid"
echo "$presses presses sent"
expected=$(for ((press = 0; press < presses; press++)); do
    ((press % 2)) && echo "Conf: Switch Mode to Singleplayer" || echo "Conf: Switch Mode to Multiplayer"
done)
lines=$((log_lines_read + presses))
# Once the game sleeps in its reader again, it has taken every press it was given.
wait_for 20 log_has "$lines" || true
game_idle || fail "the game did not come back to its reader after the storm"
taken=$(wc -l <"$game_dir/korvan.log")
[ "$taken" -eq "$lines" ] || fail "$((taken - lines + presses)) of $presses presses were taken"
diff <(echo "$expected") <(tail -n "$presses" "$game_dir/korvan.log") >&2 ||
    fail "the presses were not taken in order"
kill -TERM "$korvan_pid"
await_exit
[ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
echo "$presses presses at once, each taken in order."
