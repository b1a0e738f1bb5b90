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
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d /tmp/korvan-computer.XXXXXX)
xvfb_pid=
korvan_pid=
stop_process() {
    if [ -n "$1" ] && kill "-${2:-TERM}" "$1" 2>/dev/null; then
        wait "$1" 2>/dev/null || true
    fi
}
clean_up() {
    stop_process "$korvan_pid" KILL
    stop_process "$xvfb_pid"
    rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 1' INT TERM

mkfifo "$work/silence"
exec {silence}<>"$work/silence"
nap() {
    read -r -t "$1" -u "$silence" _ || true
}
wait_for() {
    local seconds=$1 tries
    shift
    for ((tries = seconds * 20; tries > 0; tries--)); do
        "$@" && return 0
        nap 0.05
    done
    return 1
}

game_dir="$work/game"
# The computer's answer to white's first step at level 2; then player 1, counters 8 and 8, the
# computer's target (4,5), nothing moved or beaten in white's new turn.
expected_save=$'01010101\n10101010\n00010101\n00100000\n00030000\n30003030\n03030303\n30303030\n1884500'
expected_log='Start Korvan 1.0.0...
Menu: Return to Game
Computer: [3,6] to [4,5]
Menu: Save Game: OK!
Menu: Exit Game'

fail() {
    echo "FAIL: $*" >&2
    echo "--- log ---" >&2
    cat "$game_dir/korvan.log" >&2 || true
    echo "--- standard error ---" >&2
    cat "$game_dir/korvan.err" >&2 || true
    echo "--- korvan.sav ---" >&2
    if [ -e "$game_dir/korvan.sav" ]; then od -c "$game_dir/korvan.sav" >&2; else echo "(none)" >&2; fi
    exit 1
}

screen_ready() {
    kill -0 "$xvfb_pid" 2>/dev/null || return 2
    local number=
    read -r number <"$work/display" || true
    [ -n "$number" ] || return 1
    export DISPLAY=":$number"
}
: >"$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
if ! wait_for 15 screen_ready || ! xdotool getdisplaygeometry >/dev/null; then
    echo "FAIL: no virtual screen could be started" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

# A key is pressed only once the game sits idle in its reader: its main thread asleep there.
main_thread_sleeps() {
    local wchan='' call='' rest=''
    read -r wchan 2>/dev/null <"/proc/$korvan_pid/task/$korvan_pid/wchan" || [ -n "$wchan" ] || return 1
    case $wchan in
    *nanosleep*) return 0 ;;
    0 | "") ;;
    *) return 1 ;;
    esac
    read -r call rest 2>/dev/null <"/proc/$korvan_pid/task/$korvan_pid/syscall" || return 1
    [ "$call" = 35 ] || [ "$call" = 230 ]
}
game_idle() {
    local quiet=0 tries
    for ((tries = 0; tries < 600; tries++)); do
        kill -0 "$korvan_pid" 2>/dev/null || return 1
        if main_thread_sleeps; then
            ((++quiet >= 3)) && return 0
        else
            quiet=0
        fi
        nap 0.02
    done
    return 1
}
press() {
    local count=${2:-1}
    while ((count-- > 0)); do
        timeout 10 xdotool key "$1" || fail "xdotool could not press $1"
        nap 0.15
        game_idle || fail "the game did not come back to its reader after $1"
    done
}
save_matches() {
    [ -e "$game_dir/korvan.sav" ] && [ "$(cat "$game_dir/korvan.sav"; echo .)" = "$expected_save." ]
}
game_ended() {
    ! kill -0 "$korvan_pid" 2>/dev/null
}

cp -R "$run_dir" "$game_dir"
rm -f "$game_dir/korvan.sav" "$game_dir/korvan.sav.new"
(cd "$game_dir" && KORVAN_COMPUTER=2 exec ./korvan >korvan.log 2>korvan.err) &
korvan_pid=$!
window=$(timeout 15 xdotool search --sync --name '^Korvan$' | head -n 1) || true
[ -n "$window" ] || fail "no window named Korvan appeared"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window could not be focused"
game_idle || fail "the title does not wait for START"

echo "title, return to the game in single-player mode"
press Escape
press Return
echo "white (2,3) -> (3,4), then the computer"
press Right
press Down 2
press space
press Right
press Down
press Return
press n              # the computer moves and hands the turn back
echo "save, exit"
press Escape
press Down 2         # Save Game
press Return
wait_for 10 save_matches || fail "korvan.sav does not hold the game after the computer's move"
press Escape
press Down 3         # Exit Game
timeout 10 xdotool key Return || fail "xdotool could not press Return"
wait_for 15 game_ended || fail "the game did not end after Exit Game"
status=0
wait "$korvan_pid" || status=$?
korvan_pid=
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
[ "$(cat "$game_dir/korvan.log"; echo .)" = "$expected_log"$'\n.' ] || fail "the log is not as expected"
! grep -q KORVAN_COMPUTER "$game_dir/korvan.err" || fail "the switch was refused"
echo "A game against the computer played, saved and left."
