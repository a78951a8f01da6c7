# The program on a copy of the Gadabout sample, for the scripts that put a person's
# series to it on a 1280 x 800 X server: sourced after EditorScreen.sh, with
# "manager" (bare or openbox), "program" and "samples" set.

# The number of the program's shown windows. A window that goes while xdotool looks
# fails its search: it looks again.
count_windows() {
    local found="" attempt
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        found=$(xdotool search --onlyvisible --class VarnokStudio 2>/dev/null) && break
        sleep 0.01
    done
    if [ -n "$found" ]; then echo "$found" | wc -l; else echo 0; fi
}
double_click() { xdotool mousemove $((x + $1)) $((y + $2)) click --repeat 2 --delay 80 1; }
lives() {
    kill -0 "$pid" 2>/dev/null || fail "the program ended during $1"
    ! grep -q 'X server refused' "$tree/err" || fail "the program met an X error during $1"
}

# Starts the program on its copy of the project ("project"), through the command
# given first if any (taskset and its core), then openbox for its run; sets "pid",
# "window", the window's corner "x", "y", and openbox's "manager_pid".
start_series() {
    rm -rf "$tree/Games"
    mkdir -p "$tree/Games"
    cp -r "$samples/Gadabout" "$tree/Games/Gadabout"
    project="$tree/Games/Gadabout/Gadabout.varnok"
    "$@" "$program" "$project" 2>"$tree/err" &
    pid=$!
    window=$(main_window)
    manager_pid=""
    if [ "$manager" = openbox ]; then
        openbox >/dev/null 2>&1 &
        manager_pid=$!
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && break
            sleep 0.1
        done
    fi
    sleep 2
    read -r x y _ _ < <(geometry "$window")
}

# The project page watches its IMAGE folder: each write there is posted to the
# program's main thread by the watch's own thread. Sets "flooding".
start_flood() {
    local flood="$tree/Games/Gadabout/IMAGE/flood.txt"
    (while :; do
        echo . >>"$flood"
        : >"$flood"
        sleep 0.01
    done) &
    flooding=$!
}
stop_flood() {
    kill "$flooding"
    wait "$flooding" 2>/dev/null || true
}

# The project's Script tab as text (the assisted view off), the caret at its end.
open_script() {
    click 23 78
    sleep 1
    click 990 106
    sleep 1
    click 1167 44
    sleep 1
    click 800 300
    xdotool key ctrl+End
}

# The program has taken every key once it stays idle this long, using less than
# this many clock ticks (hundredths of a second) of processor time.
readonly kIdleSeconds=2 kIdleTicks=10
readonly kCatchUpSeconds=900
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# Waits, up to kCatchUpSeconds, for the program to stay idle: every key typed has
# been taken.
caught_up() {
    local before after until=$((SECONDS + kCatchUpSeconds))
    before=$(cpu_ticks)
    while [ "$SECONDS" -lt "$until" ]; do
        sleep "$kIdleSeconds"
        lives "the keys typed ahead"
        after=$(cpu_ticks)
        [ $((after - before)) -lt "$kIdleTicks" ] && return 0
        before=$after
    done
    fail "the program was still busy $kCatchUpSeconds s after the last key"
}

# Waits, while the program lives, up to kCatchUpSeconds for the command to succeed;
# fails with the message otherwise.
comes_to() {
    local message=$1 until=$((SECONDS + kCatchUpSeconds))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$until" ] || fail "$message"
        lives "$message"
        sleep 0.2
    done
}

# The core that SeriesScreenTests gave the series, or the first that the test may use.
slow_core() {
    local allowed
    allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
    allowed=${allowed%%,*}
    echo "${VARNOK_SERIES_CORE:-${allowed%%-*}}"
}

# The script's lines as saved, one a line.
saved_lines() {
    python3 -c 'import json, sys
print(json.load(open(sys.argv[1]))["project"]["game"]["scripts"]["init"].replace("\r\n", "\n"))' \
        "$project"
}
# The program ended by its own close and wrote nothing to standard error.
ended_quietly() {
    ended "$pid"
    [ ! -s "$tree/err" ] || fail "the program wrote to standard error: $(head -5 "$tree/err")"
}

# The save question's Yes button, from the main window's bottom middle, and its colour.
readonly kQuestionYesFromMiddle=-173 kQuestionYesFromBottom=139 kQuestionButtonColour=415438
# The main window shows the save question's Yes button.
asking() {
    local left top width height
    read -r left top width height < <(geometry "$window")
    [ "$(pixel $((left + width / 2 + kQuestionYesFromMiddle)) $((top + height - kQuestionYesFromBottom)))" = \
        "$kQuestionButtonColour" ]
}
not_asking() { ! asking; }
