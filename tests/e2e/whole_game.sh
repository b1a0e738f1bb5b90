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
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d /tmp/korvan-e2e.XXXXXX)
xvfb_pid=
korvan_pid=
layout=none
game_dir=$work

# stop_process PID [SIGNAL]
stop_process() {
    if [ -n "$1" ] && kill "-${2:-TERM}" "$1" 2>/dev/null; then
        wait "$1" 2>/dev/null || true
    fi
}
clean_up() {
    # SDL turns a TERM signal into a quit event, which the game ignores.
    stop_process "$korvan_pid" KILL
    stop_process "$xvfb_pid"
    rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 1' INT TERM

# Short pauses without starting a process for each: a read that times out on a silent pipe.
mkfifo "$work/silence"
exec {silence}<>"$work/silence"
nap() {
    read -r -t "$1" -u "$silence" _ || true
}

# Polls a command every 50 ms until it succeeds or the seconds run out.
wait_for() {
    local seconds=$1 tries
    shift
    for ((tries = seconds * 20; tries > 0; tries--)); do
        "$@" && return 0
        nap 0.05
    done
    return 1
}

# --- A virtual screen of our own, on a display number that Xvfb finds free itself ---
screen_ready() {
    kill -0 "$xvfb_pid" 2>/dev/null || return 2
    local number=
    read -r number <"$work/display" || true
    [ -n "$number" ] || return 1
    export DISPLAY=":$number"
}
start_screen() {
    : >"$work/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    if ! wait_for 15 screen_ready || ! xdotool getdisplaygeometry >/dev/null; then
        echo "FAIL: no virtual screen could be started" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
}

# --- Pressing keys ---
# The game takes every key waiting in its queue as one batch, and in play only the last one
# counts. So each key is pressed only once the game sits idle in its reader again: its main
# thread sleeps between polls there, and never while it draws.
main_thread_sleeps() {
    local wchan='' call='' rest=''
    read -r wchan 2>/dev/null <"/proc/$korvan_pid/task/$korvan_pid/wchan" || [ -n "$wchan" ] || return 1
    case $wchan in
    *nanosleep*) return 0 ;;
    0 | "") ;;
    *) return 1 ;;
    esac
    # No kernel symbols: the system call it waits in (nanosleep, clock_nanosleep on x86-64).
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
# press KEY [COUNT]
press() {
    local count=${2:-1}
    while ((count-- > 0)); do
        timeout 10 xdotool key "$1" || fail "xdotool could not press $1"
        # Time for the press to reach the game's queue, then until it has been handled.
        nap 0.15
        game_idle || fail "the game did not come back to its reader after $1"
    done
}

fail() {
    echo "FAIL ($layout): $*" >&2
    echo "--- log (written out only when the game exits) ---" >&2
    cat "$game_dir/korvan.log" >&2 || true
    echo "--- standard error ---" >&2
    cat "$game_dir/korvan.err" >&2 || true
    echo "--- korvan.sav ---" >&2
    if [ -e "$game_dir/korvan.sav" ]; then od -c "$game_dir/korvan.sav" >&2; else echo "(none)" >&2; fi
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

save_matches() {
    [ -e "$game_dir/korvan.sav" ] && [ "$(cat "$game_dir/korvan.sav"; echo .)" = "$expected_save." ]
}
game_ended() {
    ! kill -0 "$korvan_pid" 2>/dev/null
}

# play_layout NAME [ARGUMENT]
play_layout() {
    layout=$1
    shift
    game_dir="$work/$layout"
    cp -R "$run_dir" "$game_dir"
    rm -f "$game_dir/korvan.sav" "$game_dir/korvan.sav.new"
    echo "== $layout: starting korvan $*"
    (cd "$game_dir" && exec ./korvan "$@" >korvan.log 2>korvan.err) &
    korvan_pid=$!

    local window
    window=$(timeout 15 xdotool search --sync --name '^Korvan$' | head -n 1) || true
    [ -n "$window" ] || fail "no window named Korvan appeared"
    timeout 10 xdotool windowfocus --sync "$window" || fail "the window could not be focused"
    game_idle || fail "the title does not wait for START"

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
    press Right          # cursor from (1,1) to (2,3)
    press Down 2
    press space          # choose the white man
    press Right          # to (3,4)
    press Down
    press Return         # move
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
    wait_for 10 save_matches || fail "korvan.sav does not hold the expected game"

    echo "   load, exit"
    press Escape         # main menu, arrow on Save Game
    press Down           # Load Game
    press Return
    press Escape         # main menu, arrow on Load Game
    press Down 2         # Exit Game
    timeout 10 xdotool key Return || fail "xdotool could not press Return"

    wait_for 15 game_ended || fail "the game did not end after Exit Game"
    local status=0
    wait "$korvan_pid" || status=$?
    korvan_pid=
    [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
    save_matches || fail "korvan.sav changed after the load"
    [ "$(cat "$game_dir/korvan.log"; echo .)" = "$expected_log"$'\n.' ] ||
        fail "the log is not as expected"
    echo "   ok"
}

start_screen
echo "Virtual screen $DISPLAY"
play_layout 320x240
play_layout 800x600 large
echo "Whole game played in both layouts."
