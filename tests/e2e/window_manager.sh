#!/usr/bin/env bash
# window_manager.sh RUN_DIRECTORY X_PROBE focus|full-screen: the game's window among other
# windows on a virtual X screen with a window manager (openbox, click to focus), the 320 x 240
# layout.
#   focus: while another program's window holds the focus, one click on a man both focuses the
#     game and chooses the man; another window focused again, one click on its target moves it,
#     and the computer answers. Then the window minimized and brought back: the game plays on.
#   full-screen: the window moved and resized, F11 on and off: it comes back where it stood and
#     as large as it was, showing the board as before, twice, each at a place and size of its
#     own; and maximized, it comes back maximized.
set -euo pipefail

if [ $# -ne 3 ] || [ ! -x "$1/korvan" ] || [ ! -x "$2" ]; then
    echo "Usage: $0 RUN_DIRECTORY X_PROBE focus|full-screen" >&2
    exit 2
fi
run_dir=$(cd "$1" && pwd)
x_probe=$2
what=$3
work=$(mktemp -d /tmp/korvan-wm.XXXXXX)
source "$(dirname "$0")/x_screen.sh"
game_dir="$work/game"
# The game's own setting, not one left in the environment, is what is tried.
unset SDL_MOUSE_FOCUS_CLICKTHROUGH

wm_pid= other_pid=
trap 'stop_process "$other_pid"; stop_process "$wm_pid"; clean_up' EXIT

# --- The window manager, with its own settings (its defaults), not the user's ---
wm_ready() {
    kill -0 "$wm_pid" 2>/dev/null || return 2
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
start_window_manager() {
    local tool
    for tool in openbox xprop; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
    done
    mkdir -p "$work/config"
    XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    wait_for 10 wm_ready || fail "the window manager did not start: $(tr '\n' ' ' <"$work/wm.log")"
    # It has claimed the screen, but a window asking to be shown while it still starts may be
    # left unshown for good (now and then, more often on a busy machine): a window of the
    # probe's that it shows tells that it takes windows in. One left unshown is closed and
    # another asked for.
    wm_maps() {
        [ -n "$(timeout 5 xdotool search --onlyvisible --name '^Window manager ready$' 2>/dev/null)" ]
    }
    local probe tries
    for ((tries = 0; tries < 5; tries++)); do
        "$x_probe" window "Window manager ready" &
        probe=$!
        wait_for 2 wm_maps && break
        stop_process "$probe"
        probe=
    done
    [ -n "$probe" ] || fail "the window manager shows no window: $(tr '\n' ' ' <"$work/wm.log")"
    stop_process "$probe"
}

# geometry WINDOW: "X Y WIDTHxHEIGHT" as xdotool sees it.
geometry() {
    local shell
    shell=$(timeout 5 xdotool getwindowgeometry --shell "$1") || return 1
    eval "$shell"
    echo "$X $Y ${WIDTH}x$HEIGHT"
}

start_screen
start_window_manager
KORVAN_COMPUTER=2 start_game_copy
expect "Start Korvan 1.0.0..."
press Escape   # the main menu
press Return   # Return to Game: the board
expect "Menu: Return to Game"

if [ "$what" = focus ]; then
    timeout 10 xdotool windowmove --sync "$window" 0 0 || fail "xdotool could not move the window"
    "$x_probe" window Other &
    other_pid=$!
    other=
    other_shown() {
        other=$(timeout 5 xdotool search --name '^Other$' 2>/dev/null | head -n 1) || true
        [ -n "$other" ]
    }
    wait_for 10 other_shown || fail "the other window did not appear"
    # Beside the game's window, not over it.
    timeout 10 xdotool windowmove --sync "$other" 600 400 || fail "xdotool could not move the other window"
    active_is() {
        [ "$(timeout 5 xdotool getactivewindow 2>/dev/null)" = "$1" ]
    }
    # click_from_elsewhere X Y: the other window focused, then one click on the middle of the
    # game's square (X, Y), which focuses the game again.
    click_from_elsewhere() {
        timeout 10 xdotool windowactivate --sync "$other" || fail "the other window could not be focused"
        wait_for 5 active_is "$other" || fail "the other window does not hold the focus"
        timeout 10 xdotool mousemove --window "$window" $((110 + 25 * ($1 - 1) + 12)) \
            $((10 + 25 * ($2 - 1) + 12)) click 1 || fail "xdotool could not click ($1,$2)"
        wait_for 5 active_is "$window" || fail "the click on ($1,$2) did not focus the game"
        nap 0.15
        game_idle || fail "the game did not come back to its reader after the click on ($1,$2)"
    }
    click_from_elsewhere 2 3   # white's man: chosen
    click_from_elsewhere 3 4   # its target
    # Had the first click been lost, the second would find no man on (3,4), and the computer would
    # have nothing to answer.
    wait_for 10 log_has 3 || fail "no move was made: the click that focused the window was lost"
    expect "Game: 1. 9-14"
    expect "Computer: [7,6] to [6,5]"
    expect "Game: 1... 24-19"
    # Minimized, the window is still there: the game waits, and plays on once brought back.
    timeout 10 xdotool windowminimize --sync "$window" || fail "xdotool could not minimize the window"
    nap 0.3
    game_idle || fail "the game ended when its window was minimized"
    timeout 10 xdotool windowactivate --sync "$window" || fail "the window could not be brought back"
    press Escape   # the main menu
    press Return   # Return to Game
    expect "Menu: Return to Game"
    echo "PASS: a click that focuses the game counts, and a minimized game plays on"
elif [ "$what" = full-screen ]; then
    maximized() {
        local state
        state=$(xprop -id "$window" _NET_WM_STATE 2>/dev/null) || return 1
        [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
    }
    # The colour at the window's middle, a point of the board at any size.
    middle() {
        local shell
        shell=$(timeout 5 xdotool getwindowgeometry --shell "$window") || return 1
        eval "$shell"
        "$x_probe" pixel "$window" $((WIDTH / 2)) $((HEIGHT / 2))
    }
    # Each: a place and size given by another program, as a window manager's drag gives them, or
    # the window maximized by the window manager.
    for place in "150 100 480 360" "300 200 400 300" maximized; do
        if [ "$place" = maximized ]; then
            "$x_probe" maximize "$window" || fail "the window could not be maximized"
            wait_for 5 maximized || fail "the window manager did not maximize the window"
        else
            set -- $place
            timeout 10 xdotool windowmove --sync "$window" "$1" "$2" || fail "xdotool could not move the window"
            timeout 10 xdotool windowsize "$window" "$3" "$4" || fail "xdotool could not resize the window"
        fi
        nap 0.3
        game_idle || fail "the game did not come back to its reader after the window became $place"
        before=$(geometry "$window")
        [ "$place" = maximized ] || [[ $before == *" $3x$4" ]] || fail "the window is $before, not $3x$4"
        shown=$(middle)
        press F11
        expect "Conf: Switch Fullscreen On"
        is_full() {
            [[ $(geometry "$window") == *" 1024x768" ]]
        }
        wait_for 5 is_full || fail "full-screen: the window is $(geometry "$window")"
        press F11
        expect "Conf: Switch Fullscreen Off"
        is_back() {
            [ "$(geometry "$window")" = "$before" ]
        }
        wait_for 5 is_back || fail "after full-screen ($place) the window is $(geometry "$window"), not $before"
        [ "$place" != maximized ] || maximized || fail "after full-screen the window is no longer maximized"
        shows_as_before() {
            [ "$(middle)" = "$shown" ]
        }
        wait_for 5 shows_as_before || fail "after full-screen ($place) the window's middle shows $(middle), not $shown"
    done
    echo "PASS: full-screen off puts the window back where and as large as it was, maximized too"
else
    echo "Usage: $0 RUN_DIRECTORY X_PROBE focus|full-screen" >&2
    exit 2
fi
kill -TERM "$korvan_pid"
await_exit
