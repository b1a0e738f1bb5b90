# x_screen.sh: sourced by the end-to-end scripts: a virtual X screen of their own, short pauses,
# and key presses that reach the game only once it waits in its reader again.
# The script sets $work (a fresh directory, removed by clean_up); fail MESSAGE, defined here,
# shows the game's files, and a script that needs more defines its own after this one. The game
# it starts is $korvan_pid.

xvfb_pid=
korvan_pid=
# The computer's moves as the scripts expect them: no variety unless a script asks for a seed.
export KORVAN_SEED="${KORVAN_SEED-0}"

# stop_process PID [SIGNAL]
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
# Its size is $screen_size where the script sets one, 1024x768 otherwise.
# It never resets: Xvfb's reset, once the last client has gone, refuses the next connection.
screen_ready() {
    kill -0 "$xvfb_pid" 2>/dev/null || return 2
    local number=
    read -r number <"$work/display" || true
    [ -n "$number" ] || return 1
    export DISPLAY=":$number"
}
start_screen() {
    local tool
    for tool in Xvfb xdotool; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
    done
    : >"$work/display"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${screen_size:-1024x768}x24" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    if ! wait_for 15 screen_ready || ! xdotool getdisplaygeometry >/dev/null; then
        echo "FAIL: no virtual screen could be started" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
}

# Waits for the game's window and focuses it; its id goes to $window.
# Looked for afresh every 50 ms, each time on a new connection: one refused by the X server, as
# was once seen while another test's screen started or stopped, is only tried again.
window=
window_shown() {
    window=$(timeout 5 xdotool search --name '^Korvan$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ]
}
find_window() {
    wait_for 15 window_shown ||
        fail "no window named Korvan appeared (the virtual screen $(kill -0 "$xvfb_pid" 2>/dev/null &&
            echo runs || echo has ended); $(tr '\n' ' ' <"$work/xvfb.log"))"
    timeout 10 xdotool windowfocus --sync "$window" || fail "the window could not be focused"
}

# --- The game in $game_dir: its copy of the run directory, its files ---
# start_game_copy [ARGUMENT...]: a fresh copy of $run_dir in $game_dir, without a save, and the
# game started there (with the caller's environment), found and waiting on its title.
start_game_copy() {
    cp -R "$run_dir" "$game_dir"
    rm -f "$game_dir/korvan.sav" "$game_dir/korvan.resume" "$game_dir/korvan.resume.damaged"
    (cd "$game_dir" && exec ./korvan "$@" >korvan.log 2>korvan.err) &
    korvan_pid=$!
    find_window
    game_idle || fail "the title does not wait for START"
}

# --- The game's log, line by line ---
# log_lines_read counts the lines expect has checked; log_has COUNT: the log holds that many.
log_lines_read=0
log_has() {
    [ "$(wc -l <"$game_dir/korvan.log")" -ge "$1" ]
}
# expect LINE: the log's next line, once it has come, is exactly this.
expect() {
    local line
    log_lines_read=$((log_lines_read + 1))
    wait_for 10 log_has "$log_lines_read" ||
        fail "expected log line $log_lines_read, \"$1\"; the log has $(wc -l <"$game_dir/korvan.log")"
    line=$(sed -n "${log_lines_read}p" "$game_dir/korvan.log")
    [ "$line" = "$1" ] || fail "log line $log_lines_read is \"$line\", expected \"$1\""
}
# open_configuration: a fresh game copy taken through its title and the main menu into the
# configuration menu, each step's log line checked.
open_configuration() {
    start_game_copy
    expect "Start Korvan 1.0.0..."
    press Escape   # the main menu
    press Down 4   # Config
    press Return
    expect "Menu: Config"
}

# The game's log, standard error and save, on standard error: what a failure shows.
show_game_files() {
    echo "--- log ---" >&2
    cat "$game_dir/korvan.log" >&2 || true
    echo "--- standard error ---" >&2
    cat "$game_dir/korvan.err" >&2 || true
    echo "--- korvan.sav ---" >&2
    if [ -e "$game_dir/korvan.sav" ]; then od -c "$game_dir/korvan.sav" >&2; else echo "(none)" >&2; fi
}

fail() {
    echo "FAIL: $*" >&2
    show_game_files
    exit 1
}

# White's man (2,3) -> (3,4), from the cursor's start on (1,1).
white_steps() {
    press Right
    press Down 2
    press space
    press Right
    press Down
    press Return
}

# save_holds BYTES: korvan.sav holds these bytes exactly.
save_holds() {
    [ -e "$game_dir/korvan.sav" ] && [ "$(cat "$game_dir/korvan.sav"; echo .)" = "$1." ]
}

# --- Pressing keys ---
# The game takes every key waiting in its queue as one batch, and in play only the last one
# counts. So each key is pressed only once the game sits idle in its reader again: its main
# thread sleeps there, and never while it draws. On X the reader sleeps in pselect on the X
# connection (Xlib's own waits for a reply use poll); with a joystick, between looks at the queue.
main_thread_sleeps() {
    local wchan='' call='' rest=''
    read -r wchan 2>/dev/null <"/proc/$korvan_pid/task/$korvan_pid/wchan" || [ -n "$wchan" ] || return 1
    case $wchan in
    *nanosleep*) return 0 ;;
    # Where select sleeps is named by the kernel: poll_schedule_timeout on older ones, do_select
    # on newer; the system call below tells the wait from the rest.
    0 | "" | poll_schedule_timeout* | do_select*) ;;
    *) return 1 ;;
    esac
    # The system call it waits in: nanosleep, clock_nanosleep or pselect6 on x86-64.
    read -r call rest 2>/dev/null <"/proc/$korvan_pid/task/$korvan_pid/syscall" || return 1
    [ "$call" = 35 ] || [ "$call" = 230 ] || [ "$call" = 270 ]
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

game_ended() {
    ! kill -0 "$korvan_pid" 2>/dev/null
}
# Waits up to 15 s for the game to end; its exit status goes to $game_status.
game_status=
await_exit() {
    wait_for 15 game_ended || fail "the game did not end"
    game_status=0
    wait "$korvan_pid" || game_status=$?
    korvan_pid=
}
