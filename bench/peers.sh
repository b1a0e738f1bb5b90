#!/usr/bin/env bash
# peers.sh: Korvan on the desktop beside two other draughts games, flcheckers (FLTK) and
# kcheckers (Qt), all on one virtual X screen: the time from the fork to the first mapped window,
# resident memory (RSS and PSS), processor time while each waits for a key, and the shared
# libraries each loads. Korvan is measured on classic SDL 1.2 and, where Debian's libsdl1.2-compat
# is installed, again on sdl12-compat (SDL 1.2 on SDL 2, which most distributions ship), that
# library preloaded. Prints a Markdown table with the ratios to flcheckers, and sdl12-compat's
# ratios to classic SDL.
#
#   bench/peers.sh [--rounds N] [--wait SECONDS] BUILD_DIRECTORY
#   bench/peers.sh --quick [--bound PERCENT] BUILD_DIRECTORY
#
# BUILD_DIRECTORY is a desktop build (run/korvan beside its pictures, bench/first_window).
# Run as root, it installs the peers and libsdl1.2-compat from Debian where they are missing;
# without them it measures Korvan alone, and on classic SDL alone. Each round starts every
# program afresh: its window is timed, its memory read 3 s later, then its processor time counted
# over SECONDS (default 10) of waiting on the title, and for Korvan in the main menu and in a turn
# as well.
#
# --quick measures Korvan's 320 x 240 layout alone for 2 s in each wait and fails when any wait
# uses more than PERCENT of a core (default 1): a check that the game sleeps while it waits,
# far above what it really uses, so that it holds on a busy machine. It also fails when the
# waiting game runs more than one thread, has SDL_mixer loaded or wrote on standard error.
set -euo pipefail

rounds=3
wait_seconds=10
quick=0
bound=1
while [ $# -gt 1 ]; do
    case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --wait) wait_seconds=$2; shift 2 ;;
    --quick) quick=1; rounds=1; wait_seconds=2; shift ;;
    --bound) bound=$2; shift 2 ;;
    *) break ;;
    esac
done
if [ $# -ne 1 ] || [ ! -x "$1/run/korvan" ] || [ ! -x "$1/bench/first_window" ]; then
    echo "Usage: $0 [--quick [--bound PERCENT]] [--rounds N] [--wait SECONDS] BUILD_DIRECTORY" >&2
    echo "(a desktop build holding run/korvan and bench/first_window)" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
run_dir=$build/run
first_window=$build/bench/first_window

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
# sdl12-compat's library, from Debian's package.
compat_library() {
    dpkg -L libsdl1.2-compat 2>/dev/null | grep '/libSDL-1\.2\.so\.0$' || true
}
if [ "$quick" -eq 0 ] && [ "$(id -u)" -eq 0 ]; then
    missing=()
    [ -x /usr/games/flcheckers ] || missing+=(fltk1.3-games)
    [ -x /usr/games/kcheckers ] || missing+=(kcheckers)
    [ -n "$(compat_library)" ] || ! apt-cache show libsdl1.2-compat >/dev/null 2>&1 ||
        missing+=(libsdl1.2-compat)
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing ${missing[*]}..." >&2
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq >/dev/null
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
fi
compat=
[ "$quick" -eq 1 ] || compat=$(compat_library)

work=$(mktemp -d /tmp/korvan-peers.XXXXXX)
xvfb_pid=
program_pid=
stop() {
    if [ -n "$1" ] && kill "-${2:-TERM}" "$1" 2>/dev/null; then
        local tries
        for ((tries = 0; tries < 50; tries++)); do
            kill -0 "$1" 2>/dev/null || return 0
            sleep 0.1
        done
        kill -KILL "$1" 2>/dev/null || true
    fi
}
clean_up() {
    stop "$program_pid"
    stop "$xvfb_pid"
    rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 1' INT TERM

: >"$work/display"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((tries = 0; tries < 150; tries++)); do
    read -r number <"$work/display" 2>/dev/null && [ -n "$number" ] && break
    sleep 0.1
done
[ -n "${number:-}" ] || { echo "FAIL: no virtual screen" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$number

# Processor time of every thread of a process so far, in nanoseconds.
cpu_ns() {
    local total=0 task on_cpu rest
    for task in /proc/"$1"/task/*/schedstat; do
        read -r on_cpu rest <"$task" 2>/dev/null || continue
        total=$((total + on_cpu))
    done
    echo "$total"
}
# Percent of one core that the process uses over SECONDS.
cpu_percent() {
    local before after
    before=$(cpu_ns "$1")
    sleep "$2"
    after=$(cpu_ns "$1")
    awk -v d=$((after - before)) -v s="$2" 'BEGIN { printf "%.3f", d / (s * 1e7) }'
}
# kB of RSS or PSS from smaps_rollup.
memory_kb() {
    awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/smaps_rollup"
}
libraries() {
    awk '$6 ~ /\.so/ { print $6 }' "/proc/$1/maps" | sort -u | wc -l
}
# Presses a key in Korvan's window and gives the game time to take it.
press() {
    xdotool search --name '^Korvan$' windowfocus --sync key "$1" >/dev/null 2>&1 || return 1
    sleep 0.5
}

results=$work/results
: >"$results"
# measure NAME DIRECTORY PROGRAM [ARGUMENTS...]: one round of one program.
measure() {
    local name=$1 directory=$2 window_ms rss pss libs threads mixer title menu=- turn=-
    shift 2
    local line
    line=$(cd "$directory" && "$first_window" 20 "$@" 2>"$work/first_window.err" </dev/null) ||
        { echo "FAIL: $name mapped no window" >&2; cat "$work/first_window.err" >&2; return 1; }
    read -r window_ms program_pid <<<"$line"
    sleep 3
    rss=$(memory_kb "$program_pid" Rss)
    pss=$(memory_kb "$program_pid" Pss)
    libs=$(libraries "$program_pid")
    threads=$(ls "/proc/$program_pid/task" | wc -l)
    mixer=$(grep -c 'libSDL_mixer' "/proc/$program_pid/maps" || true)
    title=$(cpu_percent "$program_pid" "$wait_seconds")
    if [[ $name == korvan* ]]; then
        press Escape || { echo "FAIL: no key reached $name" >&2; return 1; }
        menu=$(cpu_percent "$program_pid" "$wait_seconds")
        press Return
        turn=$(cpu_percent "$program_pid" "$wait_seconds")
        kill -0 "$program_pid" 2>/dev/null || { echo "FAIL: $name ended while it waited" >&2; return 1; }
    fi
    stop "$program_pid"
    program_pid=
    echo "$name $window_ms $rss $pss $libs $title $menu $turn" >>"$results"
    if [ "$quick" -eq 1 ]; then
        [ "$threads" -eq 1 ] || { echo "FAIL: $name runs $threads threads while it waits, not 1" >&2; return 1; }
        [ "$mixer" -eq 0 ] || { echo "FAIL: $name has SDL_mixer loaded" >&2; return 1; }
        [ ! -s "$work/first_window.err" ] ||
            { echo "FAIL: $name wrote on standard error:" >&2; cat "$work/first_window.err" >&2; return 1; }
    fi
    printf '%-18s %7s ms  RSS %6s kB  PSS %6s kB  %3s libraries  CPU title %s %%  menu %s %%  turn %s %%\n' \
        "$name" "$window_ms" "$rss" "$pss" "$libs" "$title" "$menu" "$turn" >&2
}

# Korvan from a start directory of its own, so that the run directory keeps no save.
mkdir -p "$work/korvan"
ln -s "$run_dir/img" "$work/korvan/img"
programs=("Korvan, 320 × 240")
[ "$quick" -eq 1 ] || programs+=("Korvan, 800 × 600")
if [ -n "$compat" ]; then
    programs+=("Korvan, 320 × 240, sdl12-compat" "Korvan, 800 × 600, sdl12-compat")
elif [ "$quick" -eq 0 ]; then
    echo "No libsdl1.2-compat here: Korvan is measured on classic SDL 1.2 alone." >&2
fi
if [ "$quick" -eq 0 ]; then
    [ -x /usr/games/flcheckers ] && programs+=(flcheckers)
    [ -x /usr/games/kcheckers ] && programs+=(kcheckers)
fi
for ((round = 1; round <= rounds; round++)); do
    echo "Round $round of $rounds" >&2
    for program in "${programs[@]}"; do
        case $program in
        "Korvan, 320 × 240") measure korvan-320 "$work/korvan" "$run_dir/korvan" ;;
        "Korvan, 800 × 600") measure korvan-800 "$work/korvan" "$run_dir/korvan" big ;;
        "Korvan, 320 × 240, sdl12-compat")
            measure korvan-320-compat "$work/korvan" env LD_PRELOAD="$compat" "$run_dir/korvan" ;;
        "Korvan, 800 × 600, sdl12-compat")
            measure korvan-800-compat "$work/korvan" env LD_PRELOAD="$compat" "$run_dir/korvan" big ;;
        flcheckers) measure flcheckers "$work" /usr/games/flcheckers ;;
        kcheckers) HOME=$work measure kcheckers "$work" /usr/games/kcheckers ;;
        esac
    done
done

if [ "$quick" -eq 1 ]; then
    read -r _ _ _ _ _ title menu turn <"$results"
    awk -v t="$title" -v m="$menu" -v u="$turn" -v b="$bound" 'BEGIN {
        printf "Waiting, %% of a core: title %s, menu %s, turn %s (bound %s)\n", t, m, u, b
        exit !(t <= b && m <= b && u <= b) }' ||
        { echo "FAIL: the game uses more than $bound % of a core while it waits" >&2; exit 1; }
    echo "The game sleeps while it waits."
    exit 0
fi

# The table: medians of the rounds, the range in brackets, and the ratio of each median to
# flcheckers'.
awk -v names="korvan-320 korvan-800 korvan-320-compat korvan-800-compat flcheckers kcheckers" '
function median(list, n,   sorted, i, j, t) {
    for (i = 1; i <= n; i++) sorted[i] = list[i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
        if (sorted[j] < sorted[i]) { t = sorted[i]; sorted[i] = sorted[j]; sorted[j] = t }
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
}
function low(list, n,   i, m) { m = list[1]; for (i = 2; i <= n; i++) if (list[i] < m) m = list[i]; return m }
function high(list, n,   i, m) { m = list[1]; for (i = 2; i <= n; i++) if (list[i] > m) m = list[i]; return m }
{
    n = ++count[$1]
    for (f = 2; f <= 8; f++) value[$1, f, n] = $f
}
END {
    label["korvan-320"] = "Korvan, 320 × 240"; label["korvan-800"] = "Korvan, 800 × 600"
    label["korvan-320-compat"] = "Korvan, 320 × 240, sdl12-compat"
    label["korvan-800-compat"] = "Korvan, 800 × 600, sdl12-compat"
    label["flcheckers"] = "flcheckers (FLTK)"; label["kcheckers"] = "kcheckers (Qt 5)"
    split(names, order, " ")
    for (p in count) for (f = 2; f <= 8; f++) {
        for (i = 1; i <= count[p]; i++) list[i] = value[p, f, i]
        if (list[1] == "-") { med[p, f] = "-"; continue }
        med[p, f] = median(list, count[p]); lo[p, f] = low(list, count[p]); hi[p, f] = high(list, count[p])
    }
    print "| program | to window | RSS | PSS | libraries | CPU waiting: title | menu | turn |"
    print "| --- | --- | --- | --- | --- | --- | --- | --- |"
    for (k = 1; k in order; k++) {
        p = order[k]
        if (!(p in count)) continue
        ratio = ("flcheckers" in count) && p != "flcheckers"
        line = "| " label[p]
        line = line sprintf(" | %.0f ms (%.0f–%.0f)", med[p, 2], lo[p, 2], hi[p, 2])
        if (ratio) line = line sprintf(", %.2f×", med[p, 2] / med["flcheckers", 2])
        line = line sprintf(" | %.1f MB", med[p, 3] / 1024)
        if (ratio) line = line sprintf(", %.2f×", med[p, 3] / med["flcheckers", 3])
        line = line sprintf(" | %.1f MB", med[p, 4] / 1024)
        if (ratio) line = line sprintf(", %.2f×", med[p, 4] / med["flcheckers", 4])
        line = line sprintf(" | %d", med[p, 5])
        for (f = 6; f <= 8; f++)
            line = line (med[p, f] == "-" ? " | —" : sprintf(" | %.2f %% (%.2f–%.2f)", med[p, f], lo[p, f], hi[p, f]))
        print line " |"
    }
    for (k = 1; k in order; k++) {
        p = order[k]; classic = p; sub(/-compat$/, "", classic)
        if (p == classic || !(p in count) || !(classic in count)) continue
        if (!compared++) print "\nsdl12-compat against classic SDL 1.2, medians:"
        printf "- %s: to window %.2f×, RSS %.2f×, PSS %.2f×\n", label[classic],
            med[p, 2] / med[classic, 2], med[p, 3] / med[classic, 3], med[p, 4] / med[classic, 4]
    }
}' "$results"
echo
echo "Medians of $rounds rounds (the range in brackets), each program started afresh in each round on"
echo "one Xvfb screen; ratios to flcheckers. To window: fork to the first MapNotify. RSS and PSS"
echo "3 s after the window. CPU: all threads, from /proc/PID/task/*/schedstat, over $wait_seconds s of waiting."
[ -z "$compat" ] || echo "sdl12-compat: $compat preloaded (LD_PRELOAD) in place of classic SDL 1.2."
