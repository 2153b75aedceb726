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
    for _ in $(seq $((E2E_WAIT_SECONDS * 20))); do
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
    e2e_wait_until "the virtual keyboard to appear" wl_keyboard_plugged
}

wl_keyboard_plugged() {
    wl_run swaymsg -t get_seats 2>/dev/null | grep -q '"type": "keyboard"'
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

# Prints the compositor's windows; fails unless the focused one is named NAME.
wl_focused_is() {
    local windows
    windows=$(wl_windows)
    echo "windows: $(xargs -d '\n' <<<"${windows:-none}")"
    grep -qxF "* $1" <<<"$windows"
}

# Waits until the focused window is named NAME: keys typed from then on go to it.
wl_wait_focused() {
    e2e_wait_until "the focused window \"$1\"" wl_focused_is "$1"
}

# Prints the compositor's windows; fails while there are any.
wl_no_windows() {
    local windows
    windows=$(wl_windows)
    echo "windows: $(xargs -d '\n' <<<"${windows:-none}")"
    [ -z "$windows" ]
}

# Waits until the compositor shows no window.
wl_wait_no_windows() {
    e2e_wait_until "every window to close" wl_no_windows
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
    wl_wait_focused "$E2E_MAIN_CAPTION"
}

# Types text, or with options any wtype command line (-M ctrl c -m ctrl is Ctrl+C).
wl_type() {
    wl_run wtype -d 40 "$@"
}

# Prints the clipboard's text (nothing when it has none, or its owner does not answer within
# E2E_WAIT_SECONDS).
wl_clipboard() {
    wl_run timeout "$E2E_WAIT_SECONDS" wl-paste -n 2>/dev/null || true
}

# Prints the clipboard's text; fails unless it is TEXT.
wl_clipboard_is() {
    local text
    text=$(wl_clipboard)
    printf 'the clipboard holds "%s"' "$text"
    [ "$text" = "$1" ]
}

# Prints the clipboard's text; fails while it is TEXT.
wl_clipboard_is_not() {
    ! wl_clipboard_is "$1"
}

# Waits until the clipboard holds something other than TEXT.
wl_wait_clipboard_changed() {
    e2e_wait_until "the clipboard to hold something other than \"$1\"" wl_clipboard_is_not "$1"
}

# Lets another client own the clipboard with the given text, and waits until it does.
wl_copy_other() {
    [ -n "${WL_COPY_PID:-}" ] && kill "$WL_COPY_PID" 2>/dev/null
    "${WL_AS_USER[@]}" "${WL_ENV[@]}" wl-copy --foreground "$1" &
    WL_COPY_PID=$!
    e2e_wait_until "wl-copy to own the clipboard with \"$1\"" wl_clipboard_is "$1"
}

# Prints the stack of the main thread of process PID, as gdb sees it.
wl_main_stack() {
    gdb -p "$1" -batch -ex "thread 1" -ex "bt" </dev/null 2>/dev/null | grep '^#' || true
}

# Fails unless the stack is that of a program whose event loop has returned and which waits in
# Qt's Wayland teardown (the display's destructor joining its event thread).
wl_stuck_in_teardown() {
    ! grep -q 'QEventLoop::exec' <<<"$1" && grep -q 'QWaylandDisplay::~QWaylandDisplay' <<<"$1"
}

# Closes the window as the compositor asks a client to, checks that it goes, and that the program
# then ends with exit code 0. Qt 6.4's Wayland client at times never ends after its window is
# gone: its display's destructor waits for its event thread, which waits in
# wl_display_read_events for a read the main thread prepared and never finished. A program that
# does not end is looked at where it waits: in that teardown, after its event loop returned, it
# is reported and ended, not failed; anywhere else it has failed to exit.
wl_close_app() {
    wl_run swaymsg "[pid=$WL_APP_PID] kill" >/dev/null
    wl_wait_no_windows
    echo "ok: window closed"
    local deadline=$((SECONDS + E2E_WAIT_SECONDS)) stack
    until e2e_process_gone "$WL_APP_PID" >/dev/null; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            stack=$(wl_main_stack "$WL_APP_PID")
            if wl_stuck_in_teardown "$stack"; then
                echo "note: the program hung in Qt's Wayland teardown after its event loop returned"
                kill -9 "$WL_APP_PID" 2>/dev/null || true
                wait "$WL_APP_PID" 2>/dev/null || true
                WL_APP_PID=
                return 0
            fi
            echo "FAIL: the program did not end within ${E2E_WAIT_SECONDS} s after its window closed"
            echo "  its main thread: ${stack:-(gdb saw nothing)}" | head -n 20
            exit 1
        fi
        sleep 0.1
    done
    local status=0
    wait "$WL_APP_PID" || status=$?
    WL_APP_PID=
    e2e_expect "exit code after closing" 0 "$status"
}
