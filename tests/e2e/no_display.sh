#!/usr/bin/env bash
# no_display.sh RUN_DIR: started without a display to open its window on, the desktop game says
# so in one line on standard error and ends with status 1, leaving the terminal as it was: no text
# video driver draws on it. Run in a terminal of its own (script), whose every byte is read.
set -euo pipefail
run_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Each way to have no display: DISPLAY unset, empty, or naming a display nobody serves: one whose
# number is no number, which no X server can hold on any machine (a free number may be taken by
# the time the game looks).
for display in unset empty :no-server; do
    case $display in
    unset) settings=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER) ;;
    empty) settings=(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=) ;;
    *) settings=(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "DISPLAY=$display") ;;
    esac
    # The terminal's bytes, and the game's status as the terminal's command ends with it.
    status=0
    (cd "$run_dir" && timeout 20 script -qefc "${settings[*]} ./korvan; echo \"status \$?\"" \
        "$work/terminal" >/dev/null) || status=$?
    [ "$status" -eq 0 ] || fail "$display: the terminal ended with status $status"
    terminal=$(tr -d '\r' <"$work/terminal")
    lines=$(printf '%s\n' "$terminal" | grep -v '^Script \(started\|done\)' || true)
    expected_start="Korvan: "
    first=$(printf '%s\n' "$lines" | head -1)
    [[ $first == "$expected_start"* ]] || fail "$display: the game's first line was: $first"
    [[ $first == *"xvfb-run"* ]] || fail "$display: the line does not say how to run it: $first"
    [ "$(printf '%s\n' "$lines" | sed -n 2p)" = "status 1" ] ||
        fail "$display: not status 1 after one line: $lines"
    [ "$(printf '%s\n' "$lines" | wc -l)" -eq 2 ] || fail "$display: more than one line: $lines"
    # No escape sequence: the alternate screen, colours or a cleared screen.
    if printf '%s' "$terminal" | grep -q $'\e'; then
        fail "$display: the terminal got escape sequences: $(printf '%s' "$terminal" | od -c | head)"
    fi
done
echo "PASS: without a display the game says so in one line and ends with status 1"
