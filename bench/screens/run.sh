#!/usr/bin/env bash
# The game where a player without a GPU meets it: the real program under Xvfb
# (no window manager) on each renderer and screen size, settled on the map,
# the main menu (focused, without focus, hidden) and a running board. For
# each: the CPU the whole process takes per second of wall time (utime+stime
# from /proc, all threads, Mesa's rasteriser threads too) and the frames it
# presents a second (counted by a preloaded shim), each sampled several
# times; then a plain SDL program showing a screenshot of that screen at the
# same rate on the same renderer, measured the same way, and the game's CPU
# over the plain program's (the plain program does the least a frame must).
#
#   run.sh <tools folder> <label>=<game program> [<label>=<game program> ...]
#
# The tools folder holds korv_plain_frame and libkorv_present_count.so (the
# benchmark build's bench/ folder). Several programs (e.g. before and after
# a change) are measured in one run, one after the other on the same display
# sizes. The machine may be shared: the samples show the spread.
# Settings (environment): KORV_SCREEN_SIZES ("1920x1080 1366x768"),
# KORV_SCREEN_RENDERERS ("opengl software auto"; auto lets the game choose),
# KORV_SCREEN_SECONDS (4, per sample), KORV_SCREEN_SAMPLES (2),
# KORV_SCREEN_BRIEF=1 (one size, the software renderer, one short sample).
set -euo pipefail

tools=$(cd "$1" && pwd)
shift
[ -x "$tools/korv_plain_frame" ] && [ -f "$tools/libkorv_present_count.so" ] || {
    echo "run.sh: no korv_plain_frame or libkorv_present_count.so in $tools" >&2
    exit 2
}
sizes=${KORV_SCREEN_SIZES:-1920x1080 1366x768}
renderers=${KORV_SCREEN_RENDERERS:-opengl software auto}
seconds=${KORV_SCREEN_SECONDS:-4}
samples=${KORV_SCREEN_SAMPLES:-2}
if [ "${KORV_SCREEN_BRIEF:-0}" = 1 ]; then
    sizes=1366x768 renderers=software seconds=1 samples=1
fi
ticks=$(getconf CLK_TCK)
work=$(mktemp -d /tmp/korv-screens-XXXXXX)
xvfb_pid=""
xvfb_fd=""
game_pid=""
window=""
game_log=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    stop_server
    rm -rf "$work"
}
trap cleanup EXIT

# An X server of the given size on a display number it picks itself and
# tells once it listens (-displayfd), so that runs side by side never share
# one; it ends with this script (setpriv --pdeathsig, where setpriv is
# installed). Sets DISPLAY.
start_server() {
    local number="" with_script=()
    command -v setpriv >/dev/null && with_script=(setpriv --pdeathsig TERM)
    exec {xvfb_fd}< <(exec "${with_script[@]}" \
        Xvfb -displayfd 1 -screen 0 "$1x24" -nolisten tcp 2>/dev/null)
    xvfb_pid=$!
    # At most 30 s; at once when the server dies (the pipe closes).
    if ! read -r -t 30 -u "$xvfb_fd" number || ! [[ "$number" =~ ^[0-9]+$ ]]; then
        echo "run.sh: Xvfb did not start" >&2
        exit 1
    fi
    export DISPLAY=":$number"
}

# Ends the server (killed when it does not go within 5 s).
stop_server() {
    local tries
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        for ((tries = 0; tries < 50; ++tries)); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$xvfb_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_fd" ]; then
        exec {xvfb_fd}<&-
    fi
    xvfb_pid=""
    xvfb_fd=""
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
presents() { od -An -t u8 -N 8 "$1" 2>/dev/null | tr -d ' ' || echo 0; }

# One sample: "<cores> <frames a second>" of the process over the seconds.
sample() {
    local pid=$1 counter=$2 c0 f0 t0 c1 f1 t1
    c0=$(cpu_ticks "$pid"); f0=$(presents "$counter"); t0=$(date +%s.%N)
    sleep "$seconds"
    c1=$(cpu_ticks "$pid"); f1=$(presents "$counter"); t1=$(date +%s.%N)
    awk -v c="$((c1 - c0))" -v f="$((${f1:-0} - ${f0:-0}))" -v t0="$t0" -v t1="$t1" \
        -v hz="$ticks" 'BEGIN { w = t1 - t0; printf "%.3f %.1f\n", c / hz / w, f / w }'
}

# "cpu a,b fps a,b": every sample of the process.
measure() {
    local pid=$1 counter=$2 cpus="" rates="" i cpu rate
    for ((i = 0; i < samples; ++i)); do
        read -r cpu rate < <(sample "$pid" "$counter")
        cpus+="${cpus:+,}$cpu"
        rates+="${rates:+,}$rate"
    done
    echo "$cpus $rates"
}

# Design units (1366x768) to screen pixels: the game fills the display.
click() {
    local x y
    x=$(awk -v v="$1" -v w="$width" 'BEGIN { printf "%d", v * w / 1366 }')
    y=$(awk -v v="$2" -v h="$height" 'BEGIN { printf "%d", v * h / 768 }')
    xdotool mousemove "$x" "$y" click 1
    sleep "${3:-1}"
}

# The game's mean CPU over the plain program's on the same screen ("-" with no plain).
cpu_ratio() {
    local game=$1 plain=$2
    [ "$plain" = - ] && { echo -; return; }
    awk -v g="$game" -v p="$plain" 'BEGIN {
        n = split(g, a, ","); for (i = 1; i <= n; ++i) gs += a[i]
        m = split(p, b, ","); for (i = 1; i <= m; ++i) ps += b[i]
        if (ps > 0) printf "%.1f\n", (gs / n) / (ps / m); else print "-" }'
}

report() {
    local label=$1 renderer=$2 screen=$3 game=$4 plain=$5
    printf '%-9s %-8s %-9s %-15s game cpu %-13s fps %-11s | plain cpu %-13s fps %-11s | game/plain cpu %s\n' \
        "$size" "$renderer" "$label" "$screen" ${game} ${plain} \
        "$(cpu_ratio "${game%% *}" "${plain%% *}")"
}

# The plain program on the screenshot, at the game's mean rate.
plain_beside() {
    local shot=$1 rate=$2 pid result
    local counter="$work/plain.count"
    rm -f "$counter"
    # The renderer the game drew with; with auto, the one the game chose.
    local driver=$renderer
    [ "$driver" = auto ] && driver=$(chosen_renderer)
    env SDL_RENDER_DRIVER="$driver" KORV_PRESENT_COUNT="$counter" \
        LD_PRELOAD="$tools/libkorv_present_count.so" \
        "$tools/korv_plain_frame" "$shot" "$rate" "$((seconds * samples + 3))" \
        >/dev/null 2>&1 &
    pid=$!
    sleep 2
    result=$(measure "$pid" "$counter")
    wait "$pid" 2>/dev/null || true
    echo "$result"
}

# The renderer named by the running game's log line.
chosen_renderer() {
    sed -n 's/.*Renderer: \([a-z0-9]*\).*/\1/p' "$game_log" | tail -n 1
}

mean() { tr ',' '\n' <<<"$1" | awk '{ s += $1 } END { printf "%.1f", NR ? s / NR : 0 }'; }

# Measures the screen now shown, then the plain program beside it.
settle_and_measure() {
    local label=$1 renderer=$2 screen=$3 with_plain=$4 game plain="- -" shot
    sleep 2
    game=$(measure "$game_pid" "$counter")
    if [ "$with_plain" = 1 ]; then
        shot="$work/$screen.png"
        xwd -root -silent | convert xwd:- "$shot"
        plain=$(plain_beside "$shot" "$(mean "${game#* }")")
        # The plain program's window had the focus; it goes back to the game.
        [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null || true
        sleep 1
    fi
    report "$label" "$renderer" "$screen" "$game" "$plain"
}

run_game() {
    local label=$1 program=$2 renderer=$3 root
    local home="$work/home-$label"
    game_log="$work/$label-$renderer-$size.log"
    rm -rf "$home"
    mkdir -p "$home"
    counter="$work/game.count"
    rm -f "$counter"
    local driver=()
    [ "$renderer" != auto ] && driver=(SDL_RENDER_DRIVER="$renderer")
    (cd "$(dirname "$program")" &&
        env HOME="$home" XDG_DATA_HOME="$home/data" SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
            "${driver[@]}" KORV_PRESENT_COUNT="$counter" \
            LD_PRELOAD="$tools/libkorv_present_count.so" "$program" \
            >"$game_log" 2>&1) &
    local shell_pid=$!
    sleep 4
    # The subshell may have become the game, or be waiting for it.
    game_pid=$(pgrep -P "$shell_pid" | head -n 1 || true)
    game_pid=${game_pid:-$shell_pid}
    window=$(xdotool search --pid "$game_pid" 2>/dev/null | head -n 1 || true)
    # The splashes, skipped; the first start's name, difficulty and notice.
    for _ in 1 2 3 4; do click 683 384; done
    sleep 2
    click 572 485 2
    click 562 579 2
    click 683 485 4
    click 683 626 2 # the map's first tip
    settle_and_measure "$label" "$renderer" map 1
    click 171 704 4 # back to the main menu
    settle_and_measure "$label" "$renderer" mainmenu 1
    root=$(xwininfo -root | awk '/Window id/ { print $4 }')
    xdotool windowfocus "$root"
    settle_and_measure "$label" "$renderer" menu-unfocused 0
    if [ -n "$window" ]; then
        xdotool windowunmap "$window"
        settle_and_measure "$label" "$renderer" menu-hidden 0
        xdotool windowmap "$window"
        xdotool windowfocus "$window" 2>/dev/null || true
    fi
    sleep 2
    click 300 292 3 # play
    click 683 626 2 # the map's tip
    click 128 213 8 # the first level
    settle_and_measure "$label" "$renderer" board 1
    kill "$game_pid" 2>/dev/null || true
    wait "$shell_pid" 2>/dev/null || true
    game_pid=""
    grep -h "No GPU\|Renderer:" "$game_log" | sed "s/^/    $label: /" || true
}

for size in $sizes; do
    width=${size%x*}
    height=${size#*x}
    start_server "$size"
    for renderer in $renderers; do
        for pair in "$@"; do
            run_game "${pair%%=*}" "${pair#*=}" "$renderer"
        done
    done
    stop_server
done
