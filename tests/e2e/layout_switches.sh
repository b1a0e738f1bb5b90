#!/usr/bin/env bash
# layout_switches.sh: the configuration menu's resolution entry switched back and forth in a real
# window on a virtual X screen, CYCLES times in a row (a cycle: to 800 × 600 and back), and not
# one key press lost: after every press the log and the game's wait show that it was taken.
# Usage: layout_switches.sh RUN_DIRECTORY [CYCLES]   (korvan beside img/; 200 cycles by default)
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -x "$1/korvan" ] || [ ! -e "$1/img/320x240/title.png" ]; then
    echo "Usage: $0 RUN_DIRECTORY [CYCLES] (a built korvan beside img/)" >&2
    exit 2
fi
run_dir=$(cd "$1" && pwd)
cycles=${2:-200}
work=$(mktemp -d /tmp/korvan-switches.XXXXXX)
source "$(dirname "$0")/x_screen.sh"

game_dir="$work/game"
cycle=0
fail() {
    echo "FAIL (cycle $cycle of $cycles): $*" >&2
    show_game_files
    exit 1
}

start_screen
echo "Virtual screen $DISPLAY"
open_configuration

# The menu opens again on its first entry after each switch: Down to the resolution entry, Return.
for ((cycle = 1; cycle <= cycles; cycle++)); do
    press Down
    press Return
    expect "Conf: Switch Resolution to 800 * 600"
    press Down
    press Return
    expect "Conf: Switch Resolution to 320 * 240"
    ((cycle % 25)) || echo "   $cycle cycles"
done
cycle=$cycles

press Up             # Exit, back to the main menu on Config
press Return
expect "Conf: Exit"
kill -TERM "$korvan_pid"
await_exit
[ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
[ "$(wc -l <"$game_dir/korvan.log")" -eq "$log_lines_read" ] || fail "the log has lines after Conf: Exit"
echo "$cycles switch cycles, $((cycles * 4 + 8)) key presses, not one lost."
