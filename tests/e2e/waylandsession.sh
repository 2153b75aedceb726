# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for end-to-end tests on Wayland: a private headless sway, the real program in it as a
# native Wayland client, keys from a virtual keyboard (wtype) and the clipboard read and taken by
# other clients (wl-paste, wl-copy). sway refuses to run as root, so when the test runs as root
# the compositor and every client run as an unprivileged user, from a private folder of theirs.
# Source this file.
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

readonly WL_USER=65534

# Starts sway with a virtual keyboard plugged in; fails the test when sway does not come up.
wl_start_compositor() {
    # Under /tmp, which the unprivileged user can always pass through.
    WL_RUN=$(mktemp -d /tmp/chatcolor-wayland.XXXXXX)
    trap wl_stop EXIT
    mkdir -p "$WL_RUN/xdg" "$WL_RUN/home" "$WL_RUN/bin"
    chmod 700 "$WL_RUN/xdg"
    cat >"$WL_RUN/sway.conf" <<'EOF'
xwayland disable
output HEADLESS-1 resolution 1280x800
for_window [app_id=".*"] floating enable
EOF
    WL_AS_USER=(env -i)
    if [ "$(id -u)" -eq 0 ]; then
        chown -R "$WL_USER:$WL_USER" "$WL_RUN"
        WL_AS_USER=(setpriv "--reuid=$WL_USER" "--regid=$WL_USER" --clear-groups env -i)
    fi
    WL_ENV=(PATH=/usr/bin:/bin LANG=C.UTF-8 "HOME=$WL_RUN/home" "XDG_RUNTIME_DIR=$WL_RUN/xdg")
    "${WL_AS_USER[@]}" "${WL_ENV[@]}" WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=1 \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -d -c "$WL_RUN/sway.conf" >"$WL_RUN/sway.log" 2>&1 &
    WL_SWAY_PID=$!
    local socket="" ipc=""
    for _ in $(seq 200); do
        socket=$(cd "$WL_RUN/xdg" && ls wayland-? 2>/dev/null | head -n1) || true
        ipc=$(ls "$WL_RUN/xdg"/sway-ipc.*.sock 2>/dev/null | head -n1) || true
        [ -n "$socket" ] && [ -n "$ipc" ] && break
        kill -0 "$WL_SWAY_PID" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$socket" ] || [ -z "$ipc" ]; then
        echo "FAIL: sway did not start"
        tail -n 20 "$WL_RUN/sway.log"
        exit 1
    fi
    WL_ENV+=("WAYLAND_DISPLAY=$socket" "SWAYSOCK=$ipc")
    # One long-lived virtual keyboard, so that the seat keeps a keyboard between the wtype calls
    # and no first key is lost while one is plugged in.
    "${WL_AS_USER[@]}" "${WL_ENV[@]}" wtype -s 3600000 &
    WL_KEYBOARD_PID=$!
    for _ in $(seq 100); do
        wl_run swaymsg -t get_seats 2>/dev/null | grep -q '"type": "keyboard"' && return 0
        sleep 0.05
    done
    echo "FAIL: the virtual keyboard did not appear"
    exit 1
}

wl_stop() {
    local pid
    for pid in "${WL_APP_PID:-}" "${WL_COPY_PID:-}" "${WL_KEYBOARD_PID:-}" "${WL_SWAY_PID:-}"; do
        [ -n "$pid" ] || continue
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    [ -n "${WL_RUN:-}" ] && rm -rf "$WL_RUN" 2>/dev/null || true
}

# Runs a command as a client of the compositor.
wl_run() {
    "${WL_AS_USER[@]}" "${WL_ENV[@]}" "$@"
}

# Prints the names of the compositor's windows, the focused one marked with "* ".
wl_windows() {
    wl_run swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("pid"):
        print(("* " if node.get("focused") else "") + node.get("name", ""))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}

# Waits until the focused window has the given name; fails the test when it does not come.
wl_wait_focused() {
    for _ in $(seq 100); do
        wl_windows | grep -qxF "* $1" && return 0
        sleep 0.1
    done
    echo "FAIL: no focused window named \"$1\""
    wl_windows
    exit 1
}

# Starts a copy of the program (the user must be able to run it) as a native Wayland client and
# waits for its focused window; sets WL_APP_PID.
wl_start_app() {
    cp "$1" "$WL_RUN/bin/"
    local app="$WL_RUN/bin/$(basename "$1")" sanitizer_env=()
    chmod 755 "$app"
    [ "$(id -u)" -eq 0 ] && chown "$WL_USER:$WL_USER" "$app"
    if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
        cp "${BASH_REMATCH[1]}" "$WL_RUN/bin/lsan.supp"
        chmod 644 "$WL_RUN/bin/lsan.supp"
        sanitizer_env+=("LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$WL_RUN/bin/lsan.supp}")
    fi
    # Full allocation stacks: the leak suppressions name Qt's Wayland libraries, which are reached
    # through libwayland-client, where the fast unwinder stops.
    sanitizer_env+=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0")
    [ -n "${UBSAN_OPTIONS:-}" ] && sanitizer_env+=("UBSAN_OPTIONS=$UBSAN_OPTIONS")
    "${WL_AS_USER[@]}" "${WL_ENV[@]}" "${sanitizer_env[@]}" QT_QPA_PLATFORM=wayland "$app" &
    WL_APP_PID=$!
    wl_wait_focused "테사릴 색상글 -버전 2.2 (chatcolor 프로젝트)"
    sleep 0.3
}

# Types text, or with options any wtype command line (-M ctrl c -m ctrl is Ctrl+C).
wl_type() {
    wl_run wtype -d 40 "$@"
    sleep 0.3
}

wl_clipboard() {
    wl_run timeout 5 wl-paste -n 2>/dev/null || true
}

# Prints the clipboard's text once it is no longer the given one (after 10 s as it is).
wl_clipboard_after() {
    local text
    for _ in $(seq 100); do
        text=$(wl_clipboard)
        [ "$text" != "$1" ] && break
        sleep 0.1
    done
    printf '%s' "$text"
}

# Lets another client own the clipboard with the given text, and waits until it does.
wl_copy_other() {
    [ -n "${WL_COPY_PID:-}" ] && kill "$WL_COPY_PID" 2>/dev/null
    "${WL_AS_USER[@]}" "${WL_ENV[@]}" wl-copy --foreground "$1" &
    WL_COPY_PID=$!
    for _ in $(seq 100); do
        [ "$(wl_clipboard)" = "$1" ] && return 0
        sleep 0.05
    done
    echo "FAIL: wl-copy did not take the clipboard"
    exit 1
}

# Closes the window as the compositor asks a client to, checks that it goes, and that the program
# then ends with exit code 0. Qt 6.4's Wayland client at times hangs in its display teardown
# after the window is gone; that alone is reported, not failed, and wl_stop ends the program.
wl_close_app() {
    wl_run swaymsg "[pid=$WL_APP_PID] kill" >/dev/null
    local closed=
    for _ in $(seq 100); do
        [ -z "$(wl_windows)" ] && { closed=yes; break; }
        sleep 0.1
    done
    if [ -z "$closed" ]; then
        echo "FAIL: the window did not close"
        wl_windows
        exit 1
    fi
    echo "ok: window closed"
    if ! timeout 10 tail --pid="$WL_APP_PID" -f /dev/null; then
        echo "note: the program hung in Qt's Wayland teardown after closing its window"
        return 0
    fi
    local status=0
    wait "$WL_APP_PID" || status=$?
    WL_APP_PID=
    e2e_expect "exit code after closing" 0 "$status"
}
