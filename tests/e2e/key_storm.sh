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

fail() {
    echo "FAIL: $*" >&2
    echo "--- last lines of the log ---" >&2
    tail -n 8 "$work/korvan.log" >&2 || true
    echo "--- standard error ---" >&2
    cat "$work/korvan.err" >&2 || true
    exit 1
}

lines=0
log_has_lines() {
    [ "$(wc -l <"$work/korvan.log")" -ge "$lines" ]
}
# expect LINE: the log has grown by exactly this line.
expect() {
    lines=$((lines + 1))
    wait_for 10 log_has_lines || fail "expected log line $lines, \"$1\"; the log has $(wc -l <"$work/korvan.log")"
    [ "$(sed -n "${lines}p" "$work/korvan.log")" = "$1" ] ||
        fail "log line $lines is \"$(sed -n "${lines}p" "$work/korvan.log")\", expected \"$1\""
}

mkdir "$work/start"
ln -s "$run_dir/img" "$work/start/img"
start_screen
echo "Virtual screen $DISPLAY"
(cd "$work/start" && exec "$run_dir/korvan" >"$work/korvan.log" 2>"$work/korvan.err") &
korvan_pid=$!
find_window
game_idle || fail "the title does not wait for START"
expect "Start Korvan 1.0.0..."
press Escape         # the main menu
press Down 4         # Config
press Return
expect "Menu: Config"

# The game mode's entry, confirmed PRESSES times: by Return and space in turn, both of which
# confirm. (SDL takes a key let go and pressed again within 2 ms for a held key's repeat, which
# a player's fingers never give.) Each press switches between one and two players.
storm=()
for ((press = 0; press < presses; press++)); do
    ((press % 2)) && storm+=(key --delay 0 space) || storm+=(key --delay 0 Return)
    storm+=(mousemove --window "$window" $((press % 300 + 10)) $((press % 200 + 20)))
done
kill -STOP "$korvan_pid"
timeout 60 xdotool "${storm[@]}" || fail "xdotool could not send the storm"
kill -CONT "$korvan_pid"
echo "$presses presses sent"
expected=$(for ((press = 0; press < presses; press++)); do
    ((press % 2)) && echo "Conf: Switch Mode to Singleplayer" || echo "Conf: Switch Mode to Multiplayer"
done)
lines=$((lines + presses))
# Once the game sleeps in its reader again, it has taken every press it was given.
wait_for 20 log_has_lines || true
game_idle || fail "the game did not come back to its reader after the storm"
taken=$(wc -l <"$work/korvan.log")
[ "$taken" -eq "$lines" ] || fail "$((taken - lines + presses)) of $presses presses were taken"
diff <(echo "$expected") <(tail -n "$presses" "$work/korvan.log") >&2 ||
    fail "the presses were not taken in order"
kill -TERM "$korvan_pid"
await_exit
[ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
echo "$presses presses at once, each taken in order."
