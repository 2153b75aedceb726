# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for end-to-end tests: a private X server with a window manager, the real program in it,
# and the real clipboard read from outside the program. Source this file.
set -euo pipefail

# The longest any wait of a test lasts, in seconds: far above what the slowest machine needs, so
# that reaching it means the awaited state never came.
: "${E2E_WAIT_SECONDS:=30}"

# Runs a command every tenth of a second until it succeeds. After E2E_WAIT_SECONDS it fails the
# test, saying what it waited for and what the command printed last. Call it from the test's own
# shell, not from a command substitution, so that its failure ends the test.
e2e_wait_until() {
    local what=$1 seen="" deadline=$((SECONDS + E2E_WAIT_SECONDS))
    shift
    until seen=$("$@" 2>&1); do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "FAIL: waited ${E2E_WAIT_SECONDS} s for $what"
            echo "  last seen: ${seen:-(nothing)}"
            exit 1
        fi
        sleep 0.1
    done
}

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
    e2e_stop_input_method
    [ -n "${E2E_WM_PID:-}" ] && kill "$E2E_WM_PID" 2>/dev/null || true
    [ -n "${E2E_XVFB_PID:-}" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
    # Whatever this shell started and is still running ends too, so that the wait cannot hang.
    # (BASHPID, not $$: a test may run these helpers in a subshell.)
    local self=$BASHPID
    e2e_end_processes $(e2e_process_tree $(pgrep -P "$self"))
    wait 2>/dev/null || true
}

# Asks the given processes to end, and kills those that have not ended after five seconds.
e2e_end_processes() {
    [ $# -gt 0 ] || return 0
    kill "$@" 2>/dev/null || true
    local pid alive
    for _ in $(seq 50); do
        alive=
        for pid in "$@"; do
            # A child that has ended stays a zombie until it is waited for.
            case $(ps -o stat= -p "$pid" 2>/dev/null) in
                "" | Z*) ;;
                *) alive=1 ;;
            esac
        done
        [ -n "$alive" ] || return 0
        sleep 0.1
    done
    kill -9 "$@" 2>/dev/null || true
}

# A private session bus and home for an input method daemon: nothing of the user's is read or
# written, and nothing is left running.
e2e_start_session_bus() {
    E2E_RUN=$(mktemp -d)
    mkdir -p "$E2E_RUN/home" "$E2E_RUN/config" "$E2E_RUN/data" "$E2E_RUN/cache" "$E2E_RUN/xdg"
    chmod 700 "$E2E_RUN/xdg"
    export HOME="$E2E_RUN/home" XDG_CONFIG_HOME="$E2E_RUN/config" XDG_DATA_HOME="$E2E_RUN/data"
    export XDG_CACHE_HOME="$E2E_RUN/cache" XDG_RUNTIME_DIR="$E2E_RUN/xdg"
    dbus-daemon --session --address="unix:path=$E2E_RUN/bus" --nofork --nopidfile \
        </dev/null >/dev/null 2>&1 &
    E2E_BUS_PID=$!
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_RUN/bus"
    for _ in $(seq 100); do
        [ -S "$E2E_RUN/bus" ] && return 0
        sleep 0.05
    done
    echo "FAIL: the session bus did not start"
    exit 1
}

# fcitx5 with the Hangul input method (dubeolsik) next to the US layout; Hangul is off until
# e2e_hangul_on. The program started after this uses it.
e2e_start_fcitx5() {
    e2e_start_session_bus
    mkdir -p "$XDG_CONFIG_HOME/fcitx5"
    cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=hangul

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=hangul
Layout=

[GroupOrder]
0=Default
PROFILE
    fcitx5 -D --disable=notificationitem,kimpanel,xim,wayland,waylandim \
        </dev/null >"$E2E_RUN/fcitx5.log" 2>&1 &
    E2E_IM_PID=$!
    for _ in $(seq 200); do
        if fcitx5-remote >/dev/null 2>&1; then
            export XMODIFIERS=@im=fcitx QT_IM_MODULE=fcitx GTK_IM_MODULE=fcitx LANG=C.UTF-8
            E2E_IM=fcitx5
            return 0
        fi
        kill -0 "$E2E_IM_PID" 2>/dev/null || break
        sleep 0.05
    done
    echo "FAIL: fcitx5 did not start"
    cat "$E2E_RUN/fcitx5.log"
    exit 1
}

# ibus with ibus-hangul (dubeolsik) as its only engine; Hangul is off until e2e_hangul_on.
e2e_start_ibus() {
    e2e_start_session_bus
    # ibus-hangul reads its settings through GSettings (dconf on the private bus): Hangul is the
    # mode it starts in.
    gsettings set org.freedesktop.ibus.engine.hangul hangul-keyboard 2
    gsettings set org.freedesktop.ibus.engine.hangul initial-input-mode hangul
    ibus-daemon --replace --panel=disable --emoji-extension=disable \
        </dev/null >"$E2E_RUN/ibus.log" 2>&1 &
    E2E_IM_PID=$!
    for _ in $(seq 200); do
        if ibus engine hangul >/dev/null 2>&1 && [ "$(ibus engine 2>/dev/null)" = hangul ]; then
            export XMODIFIERS=@im=ibus QT_IM_MODULE=ibus GTK_IM_MODULE=ibus LANG=C.UTF-8
            E2E_IM=ibus
            return 0
        fi
        kill -0 "$E2E_IM_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "FAIL: ibus-daemon did not start with the Hangul engine"
    cat "$E2E_RUN/ibus.log"
    exit 1
}

# The process ids of the given processes and of all their descendants.
e2e_process_tree() {
    local pid
    for pid in "$@"; do
        echo "$pid"
        e2e_process_tree $(pgrep -P "$pid")
    done
}

# Stops the input method daemon, the session bus and everything they started (dconf, portals).
e2e_stop_input_method() {
    [ -n "${E2E_RUN:-}" ] || return 0
    local pids own
    own="${E2E_IM_PID:-} ${E2E_BUS_PID:-}"
    pids=$(e2e_process_tree $own)
    e2e_end_processes $pids
    # Only the daemons are this shell's children; the display is still running (a wait without
    # process ids would wait for it too).
    if [ -n "${own// /}" ]; then
        wait $own 2>/dev/null || true
    fi
    E2E_IM_PID= E2E_BUS_PID=
    rm -rf "$E2E_RUN" 2>/dev/null || true
    E2E_RUN=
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

# Prints the window id of the program's visible dialog window captioned exactly $1, as its message
# boxes are with the application's title (its context menu is too, but is no dialog); fails when
# there is none. (xdotool's name search also matches the icon name, which the main window has as
# its caption.)
e2e_message_box() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" --name "^$1\$" 2>/dev/null); do
        if [ "$(xdotool getwindowname "$window")" = "$1" ] &&
            xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
            echo "$window"
            return 0
        fi
    done
    return 1
}

# Succeeds once the program's message box captioned $1 has gone.
e2e_no_message_box() {
    ! e2e_message_box "$1" >/dev/null
}

# Succeeds while one of the program's menus is open (a menu is the window the window manager does
# not manage).
e2e_menu_shown() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" --class . 2>/dev/null); do
        xwininfo -id "$window" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}
