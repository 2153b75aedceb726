# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for end-to-end tests: a private X server with a window manager, the real program in it,
# and the real clipboard read from outside the program. Source this file.
set -euo pipefail

e2e_start_display() {
    local fd_file
    fd_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
    E2E_XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$fd_file" ] && break
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$fd_file")"
    rm -f "$fd_file"
    openbox >/dev/null 2>&1 &
    E2E_WM_PID=$!
    # Wait until the window manager has taken the screen.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.05
    done
    trap e2e_stop EXIT
}

e2e_stop() {
    [ -n "${E2E_APP_PID:-}" ] && kill "$E2E_APP_PID" 2>/dev/null || true
    [ -n "${E2E_WM_PID:-}" ] && kill "$E2E_WM_PID" 2>/dev/null || true
    [ -n "${E2E_XVFB_PID:-}" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
}

# Starts the program and waits for its visible window; sets E2E_APP_PID and E2E_WINDOW.
e2e_start_app() {
    "$1" &
    E2E_APP_PID=$!
    E2E_WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --pid "$E2E_APP_PID" --name "색상글" | head -n1)
    xdotool windowactivate --sync "$E2E_WINDOW"
    sleep 0.3
}

# Prints the client-area origin of the program's window as "X Y". (xdotool's own geometry is
# off by the frame under a reparenting window manager.)
e2e_window_origin() {
    xwininfo -id "$E2E_WINDOW" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'
}

# Clicks at a point of the window's client area.
e2e_click() {
    local origin x y
    origin=$(e2e_window_origin)
    x=$(( ${origin% *} + $1 ))
    y=$(( ${origin#* } + $2 ))
    xdotool mousemove --sync "$x" "$y" click "${3:-1}"
    sleep 0.2
}

e2e_clipboard() {
    xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null
}

e2e_expect() {
    local what=$1 expected=$2 actual=$3
    if [ "$expected" != "$actual" ]; then
        echo "FAIL: $what"
        echo "  expected: $expected"
        echo "  actual:   $actual"
        exit 1
    fi
    echo "ok: $what"
}

# Closes the window as a user does and checks that the program ends with exit code 0.
e2e_close_app() {
    xdotool windowactivate --sync "$E2E_WINDOW" key --clearmodifiers alt+F4
    local status=0
    timeout 10 tail --pid="$E2E_APP_PID" -f /dev/null || status=$?
    [ "$status" -eq 0 ] || { echo "FAIL: the program did not end after alt+F4"; exit 1; }
    wait "$E2E_APP_PID" || status=$?
    E2E_APP_PID=
    e2e_expect "exit code after closing" 0 "$status"
}
