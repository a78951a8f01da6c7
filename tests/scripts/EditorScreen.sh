# The editor's windows on an X server, for the scripts that drive the program with
# xdotool: sourced, it makes the test's folder "tree" (home, configuration and data
# of their own, removed at the end) and names the main window's "title".
tree=$(mktemp -d)
# A program a failed check left running goes with the test.
trap 'jobs -p | xargs -r kill -9 2>/dev/null || true; rm -rf "$tree"' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export HOME="$tree/home" XDG_CONFIG_HOME="$tree/config" XDG_DATA_HOME="$tree/data"
mkdir -p "$HOME"
printf 'leak:libfontconfig.so\nleak:libdbus-1.so\n' >"$tree/leaks.supp"
export LSAN_OPTIONS="suppressions=$tree/leaks.supp:print_suppressions=0"
title='VarnokStudio — 2.0.21 PREVIEW'

fail() {
    echo "$*" >&2
    [ -f "$tree/err" ] && cat "$tree/err" >&2
    exit 1
}
now() { echo $(($(date +%s%N) / 1000000)); }
# "id size" of each top-level window that shows, its name on the next line.
shown_windows() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/{print $1}'); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        xwininfo -id "$id" | awk -v id="$id" '/Width:/{w=$2} /Height:/{h=$2}
            /xwininfo: Window id/{sub(/^[^"]*"?/, ""); sub(/"?$/, ""); name=$0}
            END{print id, w "x" h; print name}'
    done
}
# The shown window whose name starts with the text, or nothing.
visible() {
    shown_windows | awk -v text="$1" 'NR % 2 {id=$1; next} index($0, text) == 1 {print id; exit}'
}
# The shown window of that size, or nothing.
sized() { shown_windows | awk -v size="$1" 'NR % 2 && $2 == size {print $1; exit}'; }
# The first shown window other than the given one, or nothing.
other_window() { shown_windows | awk -v main="$1" 'NR % 2 && $1 != main {print $1; exit}'; }
# The colour of a screen pixel as RRGGBB.
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-F]\{6\}' | head -1 | tr -d '#'
}
# Waits up to the seconds for the command to print a window; prints the first, or
# fails with the message.
await_window() {
    local seconds=$1 message=$2 w="" i
    shift 2
    for i in $(seq $((seconds * 10))); do
        # A command that finds nothing yet may fail: the wait goes on.
        w=$("$@" | head -1) || true
        [ -n "$w" ] && break
        sleep 0.1
    done
    [ -n "$w" ] || fail "$message"
    echo "$w"
}
# Saves the screen as a PNG of that name when VARNOK_PICTURES names a folder.
picture() {
    [ -n "${VARNOK_PICTURES:-}" ] || return 0
    mkdir -p "$VARNOK_PICTURES"
    if command -v import >/dev/null; then
        import -window root "$VARNOK_PICTURES/$1.png"
    elif command -v ffmpeg >/dev/null; then
        ffmpeg -loglevel error -f x11grab -video_size 1600x1000 -i "$DISPLAY" -frames:v 1 -y \
            "$VARNOK_PICTURES/$1.png"
    fi
}
# Waits up to 60 s for the main window; prints its id.
main_window() { await_window 60 "no window titled '$title'" visible "$title"; }
# x y width height of a window on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
# Clicks the close button at the right end of the window's caption.
close_window() {
    local x y w h
    read -r x y w h < <(geometry "$1")
    xdotool mousemove $((x + w - 13)) $((y + 15)) click 1
}
ended() {
    local i code=0
    for i in $(seq 300); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && fail "the program did not end after its window closed"
    wait "$1" || code=$?
    [ "$code" -eq 0 ] || fail "the program ended with $code"
}
# The project file as written last: its inode and time, which each save changes
# (the file is written whole under another name and moved over the old one).
file_mark() { stat -c '%i %.9Y' "$project" 2>/dev/null || true; }
# Ctrl+S, the project file's mark taken before it for "saved".
save_keys() {
    save_mark=$(file_mark)
    xdotool key ctrl+s
}
# A save the program is slow to make is waited for this long, while it lives.
readonly kSaveSeconds=600
# Fails with the message, saying why, once the program ("pid") has ended or the
# wait begun at the time given has taken kSaveSeconds.
save_wait() {
    [ "$SECONDS" -lt "$(($1 + kSaveSeconds))" ] || fail "$2 (nothing saved in $kSaveSeconds s)"
    [ -z "${pid:-}" ] || kill -0 "$pid" 2>/dev/null || fail "$2 (the program ended)"
    sleep 0.1
}
# Waits for the project file to be written after the mark; fails with the message.
written_after() {
    local started=$SECONDS
    while [ "$(file_mark)" = "$1" ]; do save_wait "$started" "$2"; done
}
# Waits for the text in the project file ("project"); fails with the message
# otherwise. After save_keys it waits for the file that Ctrl+S writes, whose keys
# come after every key typed before, and the text must be in that file; else it
# waits for the text itself.
saved() {
    local started=$SECONDS mark=${save_mark-}
    unset save_mark
    if [ -n "$mark" ]; then
        written_after "$mark" "$2"
        grep -q "$1" "$project" || fail "$2"
        return 0
    fi
    until grep -q "$1" "$project"; do save_wait "$started" "$2"; done
}
# Clicks a point of the main window from its corner ("x", "y"), with the button
# given (the left one by default).
click() { xdotool mousemove $((x + $1)) $((y + $2)) click "${3:-1}"; }
# Moves to a point of the window, relative to its top-left corner, then does the rest.
at() { xdotool mousemove $((x + $1)) $((y + $2)) "${@:3}"; }
# The program's shown windows other than the main one ("window"); a window
# manager's frames hold them, so they are looked for by their class.
others() {
    local id
    for id in $(xdotool search --onlyvisible --class VarnokStudio 2>/dev/null); do
        if [ "$((id))" -ne "$((window))" ]; then echo "$id"; fi
    done
}
# Waits up to 20 s for another window of the program; prints its id. Fails with the
# message otherwise.
popup() {
    local w="" i
    for i in $(seq 200); do
        w=$(others | head -1)
        [ -n "$w" ] && break
        sleep 0.1
    done
    [ -n "$w" ] || fail "$1"
    echo "$w"
}
# The screen's colours, as a sum to compare: a dump's unused fourth byte of a pixel
# changes with each drawing of the same colours.
look() { xwd -root -silent | convert xwd:- rgb:- | md5sum; }
# Waits up to 20 s for the X server's keyboard focus to be on the window; fails with
# the message otherwise. Keys sent while the focus is on no window are lost in the
# server, before any program could take them.
focused() {
    await_window 20 "$2" sh -c '[ "$(($(xdotool getwindowfocus 2>/dev/null || echo 0)))" -ne "$(($1))" ] || echo "$1"' _ "$1" >/dev/null
}
# Waits up to 20 s for the program to show its main window only.
gone() {
    local i
    for i in $(seq 200); do
        [ -z "$(others)" ] && return 0
        sleep 0.1
    done
    fail "$1"
}
# What the field of the find box whose corner is at x y holds, copied by the person.
# The clipboard holds a mark of the test's own until the program's copy replaces it.
readonly kFindFieldX=200 kFindFieldY=36
readonly kClipboardMark=varnok-test-no-copy-yet kCopySeconds=600
clipboard() { xclip -o -selection clipboard 2>/dev/null || echo "$kClipboardMark"; }
find_field() {
    local until=$((SECONDS + kCopySeconds)) copied holder
    printf '%s' "$kClipboardMark" | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
    holder=$!
    while [ "$(xclip -o -selection clipboard 2>/dev/null)" != "$kClipboardMark" ]; do
        [ "$SECONDS" -lt "$until" ] || fail "the test's mark never reached the clipboard"
        sleep 0.05
    done
    xdotool mousemove $(($1 + kFindFieldX)) $(($2 + kFindFieldY)) click 1
    xdotool key --delay 30 ctrl+a ctrl+c
    copied=$kClipboardMark
    while [ "$copied" = "$kClipboardMark" ] && [ "$SECONDS" -lt "$until" ]; do
        [ -z "${pid:-}" ] || kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
        copied=$(clipboard)
    done
    kill "$holder" 2>/dev/null || true
    wait "$holder" 2>/dev/null || true
    [ "$copied" != "$kClipboardMark" ] || copied="nothing copied"
    printf '%s' "$copied"
}
# Sends the window focus changes ("in" for FocusIn, "out" for FocusOut, in the order
# given) as another client can, by XSendEvent, and waits until the server has them.
send_focus() {
    python3 - "$@" <<'EOF'
import ctypes, ctypes.util, sys
x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
class FOCUSCHANGE(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("mode", ctypes.c_int),
                ("detail", ctypes.c_int)]
class XEVENT(ctypes.Union):
    _fields_ = [("focus", FOCUSCHANGE), ("pad", ctypes.c_long * 24)]
FOCUS_IN, FOCUS_OUT, NOTIFY_NORMAL, NOTIFY_NONLINEAR, FOCUS_CHANGE_MASK = 9, 10, 0, 3, 1 << 21
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no X server at DISPLAY")
event = XEVENT()
event.focus.window = int(sys.argv[1], 0)
event.focus.mode = NOTIFY_NORMAL
event.focus.detail = NOTIFY_NONLINEAR
for change in sys.argv[2:]:
    event.focus.type = FOCUS_IN if change == "in" else FOCUS_OUT
    x11.XSendEvent(display, event.focus.window, 0, FOCUS_CHANGE_MASK, ctypes.byref(event))
x11.XSync(display, 0)
x11.XCloseDisplay(display)
EOF
}
