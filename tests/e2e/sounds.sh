#!/usr/bin/env bash
# sounds.sh: a game against the computer in a real window on a virtual X screen, its sounds
# written by SDL's disk driver: white's step writes the step's own samples and the device closes
# once they have played, leaving the game one thread again; Sound switched off in the
# configuration menu is logged, kept in korvan.prefs, silences the computer's reply and holds at
# the next start.
# Usage: sounds.sh RUN_DIRECTORY   (the directory that holds korvan and img/)
set -euo pipefail

if [ $# -ne 1 ] || [ ! -x "$1/korvan" ] || [ ! -e "$1/img/sounds/step.wav" ]; then
    echo "Usage: $0 RUN_DIRECTORY (the directory holding a built korvan and img/ with its sounds)" >&2
    exit 2
fi
run_dir=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/korvan-sounds.XXXXXX)
source "$(dirname "$0")/x_screen.sh"

game_dir="$work/game"
disk="$work/disk.raw"

# The bytes of a file as one string of hex digits.
hex_of() {
    od -An -v -tx1 "$1" | tr -d ' \n'
}
one_thread() {
    [ "$(ls "/proc/$korvan_pid/task" | wc -l)" -eq 1 ]
}

start_screen

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$disk" SDL_DISKAUDIODELAY=5
KORVAN_COMPUTER=2 start_game_copy
expect "Start Korvan 1.0.0..."
[ ! -e "$disk" ] || fail "the audio device opened before any sound"
press Escape
press Return
expect "Menu: Return to Game"

echo "white (2,3) -> (3,4): the step's sound"
white_steps
expect "Game: 1. 9-14"
wait_for 10 one_thread || fail "the audio device stayed open after the step's sound"
# The step's samples, after the WAV's 44 bytes of header and without the silence they start
# with, stand in what the device played.
# Each of its 16-bit samples is played on both channels.
step=$(tail -c +45 "$game_dir/img/sounds/step.wav" | od -An -v -tx1 | tr -d ' \n' |
    sed -e 's/\(....\)/\1\1/g' -e 's/^\(00\)*//')
[ ${#step} -gt 2000 ] || fail "the step's sound is too short"
hex_of "$disk" | awk -v sound="$step" '{ exit !index($0, sound) }' ||
    fail "the disk driver's bytes do not hold the step's sound"
# Gone, so that any sound to come would write it anew.
rm "$disk"

echo "Sound off in the configuration menu"
press Escape         # the main menu, on Return to Game
press Down 4         # Config
press Return
expect "Menu: Config"
press Down 3         # Sound
press Return
expect "Conf: Switch Sound Off"
[ "$(cat "$game_dir/korvan.prefs"; echo .)" = $'sound off\nslides on\n.' ] ||
    fail "korvan.prefs does not keep the choice"
press Down 2         # past Slides to Back
press Return
expect "Conf: Exit"
press Up 4           # Return to Game
press Return
expect "Menu: Return to Game"
press n              # the computer replies, silently
expect "Computer: [7,6] to [6,5]"
expect "Game: 1... 24-19"
one_thread || fail "a silent move opened the audio device"
[ ! -e "$disk" ] || fail "the device played with sound off"

echo "the next start keeps sound off"
kill -TERM "$korvan_pid"
await_exit
(cd "$game_dir" && exec env KORVAN_COMPUTER=2 ./korvan >>korvan.log 2>>korvan.err) &
korvan_pid=$!
find_window
game_idle || fail "the title does not wait for START"
expect "Start Korvan 1.0.0..."
press Escape         # START: the kept game, back in play
expect "Game: Resumed"
press h              # a hint, played: white's step, silent
wait_for 10 log_has $((log_lines_read + 1)) || fail "no hint"
log_lines_read=$((log_lines_read + 1))
press Return
one_thread || fail "a silent step opened the audio device"
[ ! -e "$disk" ] || fail "the kept choice did not hold: the device played"
[ ! -s "$game_dir/korvan.err" ] || fail "something on standard error"
echo "The sounds played, then stayed off, kept across a start."
