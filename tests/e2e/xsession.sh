# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for end-to-end tests: a private X server with a window manager, the real program in it,
# and the real clipboard read from outside the program. Source this file.
set -euo pipefail

# The longest any wait of a test lasts, in seconds: far above what the slowest machine needs, so
# that reaching it means the awaited state never came.
: "${E2E_WAIT_SECONDS:=30}"
export E2E_WAIT_SECONDS

# Whoever runs the tests from a desktop session brings its settings in the environment: its own
# display and session bus, its input method, a scale factor, a style, a locale whose decimal
# symbol is a comma. They would move the windows, change the copied markup or take the program to
# the user's own desktop; each test starts from what a machine without a desktop gives, as CI
# does, and sets what it tests itself.
unset WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP \
    DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE \
    QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING \
    QT_SCALE_FACTOR_ROUNDING_POLICY QT_FONT_DPI QT_USE_PHYSICAL_DPI QT_IM_MODULE XMODIFIERS \
    GTK_IM_MODULE LANGUAGE $(compgen -e | grep '^LC_' || true)
export LANG=C.UTF-8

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

# The waits below take what they wait for as arguments (a process id, a window name or id, a
# text) and fail the test as e2e_wait_until does. Each check they poll prints what it saw.

# Prints the ids of the process's windows that are shown (Qt keeps hidden windows too); --all,
# since xdotool takes a window that meets any one condition by default, any process's.
e2e_shown_windows() {
    xdotool search --all --onlyvisible --pid "$1" --class . 2>/dev/null || true
}

# Prints the id of the process's shown window named exactly NAME; fails, printing the names of
# its shown windows, when there is none.
e2e_window_named() {
    local pid=$1 name=$2 window names=""
    for window in $(e2e_shown_windows "$pid"); do
        # xdotool's name search also matches the icon name; the window's own name decides.
        [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$name" ] && { echo "$window"; return 0; }
        names+="\"$(xdotool getwindowname "$window" 2>/dev/null)\" "
    done
    echo "shown windows of process $pid: ${names:-none}"
    return 1
}

# Waits until process PID shows a window named exactly NAME; sets E2E_FOUND_WINDOW to its id.
e2e_wait_window() {
    e2e_wait_until "a window \"$2\" of process $1" e2e_window_named "$1" "$2"
    E2E_FOUND_WINDOW=$(e2e_window_named "$1" "$2")
}

# Prints the name of the window with the keyboard focus; fails unless it is NAME.
e2e_focus_is() {
    local name
    name=$(xdotool getwindowfocus getwindowname 2>/dev/null) || true
    echo "the focused window is \"$name\""
    [ "$name" = "$1" ]
}

# Waits until the window with the keyboard focus is named NAME: keys sent from then on go to it,
# after the focus change (the X server delivers a client's events in order).
e2e_wait_focused() {
    e2e_wait_until "the keyboard focus on a window \"$1\"" e2e_focus_is "$1"
}

# Prints the id of a shown popup (an override-redirect window: a menu, a drop-down list) of the
# process; fails when it shows none.
e2e_popup_of() {
    local window
    for window in $(e2e_shown_windows "$1"); do
        xwininfo -id "$window" 2>/dev/null | grep -q "Override Redirect State: yes" &&
            { echo "$window"; return 0; }
    done
    echo "process $1 shows no popup"
    return 1
}

# Waits until process PID shows a popup; sets E2E_FOUND_WINDOW to its id. Keys sent from then on
# reach the popup: Qt maps a popup and takes the keyboard for it in one go (QWidget's show with
# QApplication's openPopup), and routes every key it handles afterwards to the open popup.
e2e_wait_popup() {
    e2e_wait_until "a popup of process $1" e2e_popup_of "$1"
    E2E_FOUND_WINDOW=$(e2e_popup_of "$1")
}

# Fails, saying so, while the window is shown.
e2e_window_gone() {
    if xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; then
        echo "window $1 ($(xdotool getwindowname "$1" 2>/dev/null)) is still shown"
        return 1
    fi
}

# Waits until the window with id WINDOW is no longer shown (closed, hidden or destroyed).
e2e_wait_closed() {
    e2e_wait_until "window $1 to close" e2e_window_gone "$1"
}

# Runs the command (the keys that close the focused window), then waits until that window has
# closed and the window named CAPTION has the keyboard focus again.
e2e_close_focused() {
    local focus_after=$1 closing_window
    shift
    closing_window=$(xdotool getwindowfocus)
    "$@"
    e2e_wait_closed "$closing_window"
    e2e_wait_focused "$focus_after"
}

# Fails, saying so, while the process runs (a zombie has ended).
e2e_process_gone() {
    case $(ps -o stat= -p "$1" 2>/dev/null) in
        "" | Z*) return 0 ;;
    esac
    echo "process $1 is still running: $(ps -o stat=,args= -p "$1" 2>/dev/null)"
    return 1
}

# Waits until process PID has ended; a process that does not end is shown with where each of
# its threads waits.
e2e_wait_exit() {
    if ! (e2e_wait_until "process $1 to end" e2e_process_gone "$1"); then
        echo "  its shown windows: $(for window in $(e2e_shown_windows "$1"); do
            printf '"%s" ' "$(xdotool getwindowname "$window" 2>/dev/null)"; done)"
        echo "  the focused window: \"$(xdotool getwindowfocus getwindowname 2>/dev/null)\";" \
            "the window manager: $(ps -o stat=,args= -p "${E2E_WM_PID:-0}" 2>/dev/null)"
        echo "  where its threads wait:"
        gdb -p "$1" -batch -ex "thread apply all bt 12" </dev/null 2>/dev/null |
            grep -E '^(#|Thread)' | head -n 150 || true
        exit 1
    fi
}

# Sends the X server's first key through XTEST, before any client connects. The first key moves
# the server's keyboard to the XTEST device, which tells every client that the keyboard changed:
# the window manager then lets go of its key bindings and takes them again, and a key that
# arrives meanwhile goes to the focused window instead (a test's first Alt+F4 was lost so).
# xdotool has the key handled before it ends (closing its display waits for the server).
e2e_first_key() {
    xdotool key shift
}

# Starts a private X server with a screen of SIZE (WIDTHxHEIGHT, 1280x800 unless given) and a
# window manager.
e2e_start_display() {
    local fd_file size=${1:-1280x800}
    E2E_TMP=$(mktemp -d)
    # The program reads its settings file at start: each test starts from a folder of its own.
    export XDG_CONFIG_HOME="$E2E_TMP/config"
    fd_file=$(mktemp)
    # -noreset: an X server resets when its last client leaves and drops a client that connects
    # meanwhile, and the checks below come and go before the window manager has connected.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fd_file" \
        2>"$E2E_TMP/xvfb.log" &
    E2E_XVFB_PID=$!
    e2e_wait_until "the X server to start" test -s "$fd_file"
    export DISPLAY=":$(head -n1 "$fd_file")"
    rm -f "$fd_file"
    e2e_first_key
    openbox >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    trap e2e_stop EXIT
    e2e_wait_until "the window manager to take the screen" e2e_window_manager_runs
}

# Fails until the window manager has taken the screen, saying whether it and the X server still
# run and what they have said.
e2e_window_manager_runs() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    local state="runs"
    e2e_process_gone "$E2E_WM_PID" >/dev/null && state="has ended"
    local server="runs"
    e2e_process_gone "$E2E_XVFB_PID" >/dev/null && server="has ended"
    echo "openbox $state; it said: $(tr '\n' ' ' <"$E2E_TMP/openbox.log")"
    echo "  the X server on $DISPLAY $server; it said: $(tr '\n' ' ' <"$E2E_TMP/xvfb.log" | tail -c 2000)"
    echo "  sockets of $DISPLAY: $(ls -l "/tmp/.X11-unix/X${DISPLAY#:}" 2>&1);" \
        "listening: $(awk -v p="/tmp/.X11-unix/X${DISPLAY#:}" '$4 == "00010000" && ($NF == p || $NF == "@" p)' /proc/net/unix | wc -l) of 2;" \
        "lock: $(cat "/tmp/.X${DISPLAY#:}-lock" 2>&1 | tr -d ' ')"
    return 1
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
    [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP" 2>/dev/null || true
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
    e2e_wait_until "the session bus to start" test -S "$E2E_RUN/bus"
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
    for _ in $(seq $((E2E_WAIT_SECONDS * 20))); do
        if fcitx5-remote >/dev/null 2>&1; then
            export XMODIFIERS=@im=fcitx QT_IM_MODULE=fcitx GTK_IM_MODULE=fcitx LANG=C.UTF-8
            E2E_IM=fcitx5
            e2e_watch_input_method "$DBUS_SESSION_BUS_ADDRESS"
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
    for _ in $(seq $((E2E_WAIT_SECONDS * 10))); do
        if ibus engine hangul >/dev/null 2>&1 && [ "$(ibus engine 2>/dev/null)" = hangul ]; then
            export XMODIFIERS=@im=ibus QT_IM_MODULE=ibus GTK_IM_MODULE=ibus LANG=C.UTF-8
            E2E_IM=ibus
            e2e_watch_input_method "$(ibus address)"
            return 0
        fi
        kill -0 "$E2E_IM_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "FAIL: ibus-daemon did not start with the Hangul engine"
    cat "$E2E_RUN/ibus.log"
    exit 1
}

# A private session bus on which the program's accessibility bridge and AT-SPI (at-spi2-core, which
# the bus starts when it is first asked for) meet, and a listener that logs each object taking the
# focus to E2E_A11Y_LOG (accessibility.py). The program started after this shows itself to screen
# readers, and sends the focus events the listener is registered for.
e2e_start_accessibility() {
    e2e_start_session_bus
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
    E2E_A11Y_LOG="$E2E_RUN/focus.log"
    : >"$E2E_A11Y_LOG"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/accessibility.py" listen "$E2E_A11Y_LOG" \
        >"$E2E_RUN/listener.out" 2>&1 &
    E2E_A11Y_PID=$!
    e2e_wait_until "the focus listener to register with AT-SPI" grep -q ready "$E2E_RUN/listener.out"
}

# Prints the last object that took the focus, as the listener logged it; fails unless it is the
# ROLE named NAME and, when KEYS is given, with the key binding KEYS.
e2e_focus_event_is() {
    local last
    last=$(grep -v "^menu"$'\t' "$E2E_A11Y_LOG" | tail -n 1)
    echo "the last object to take the focus: ${last:-none}"
    if [ $# -ge 3 ]; then
        [ "$last" = "$1"$'\t'"$2"$'\t'"$3" ]
    else
        [ "${last%$'\t'*}" = "$1"$'\t'"$2" ]
    fi
}

# Waits until screen readers have been told that the ROLE named NAME (with key binding KEYS, when
# given) has the focus.
e2e_wait_focus_event() {
    e2e_wait_until "the focus on the $1 \"$2\" told to screen readers" e2e_focus_event_is "$@"
}

# Waits until the accessible tree of process PID passes accessibility.py's check WHAT [ARGUMENT].
e2e_wait_accessible() {
    local pid=$1
    shift
    e2e_wait_until "the accessible tree to pass the check \"$*\"" \
        /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/accessibility.py" check "$pid" "$@"
}

# Input methods handle keys apart from the program: the program hands each key to the input
# method over D-Bus and goes on; the answer, and the text to insert or compose, come back later.
# What the program has been asked and has answered shows on the input method's bus, which a
# monitor writes to a log here (ibus runs a bus of its own, which allows eavesdropping).
e2e_watch_input_method() {
    E2E_IM_LOG="$E2E_RUN/im-bus.log"
    stdbuf -oL dbus-monitor --address "$1" >"$E2E_IM_LOG" 2>/dev/null &
    E2E_IM_MONITOR_PID=$!
    e2e_wait_until "the input method's bus to be watched" e2e_bus_watched "$1"
}

# Fails until the monitor has logged a message: a call of our own on the bus makes one.
e2e_bus_watched() {
    dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.ListNames >/dev/null 2>&1 || true
    test -s "$E2E_IM_LOG"
}

# Prints how many lines of the bus log there are: a mark from which e2e_im_answered counts.
e2e_im_mark() {
    wc -l <"$E2E_IM_LOG"
}

# Prints what the input method has been asked since line MARK of the bus log, and fails unless
# it has been asked about the release of key KEYSYM (a number) COUNT times since then and has
# answered every call of its clients.
e2e_im_answered() {
    local mark=$1 keysym=$2 count=$3
    awk -v mark="$mark" -v keysym="$keysym" -v count="$count" '
        function field(name,   i) {
            for (i = 1; i <= NF; i++) if (index($i, name "=") == 1) return substr($i, length(name) + 2)
            return ""
        }
        # fcitx5 is asked with keysym, keycode, state, release and time; ibus with keysym,
        # keycode and a state with the release bit 1 << 30.
        function count_key(   a, released) {
            split(args, a, " ")
            released = a[4] == "true" || (a[4] == "" && int(a[3] / 1073741824) % 2 == 1)
            if (key > mark && a[1] == keysym && released) seen++
            key = 0
        }
        /^[^ ]/ && key { count_key() }
        /^method call / && /interface=org\.(fcitx\.Fcitx|freedesktop\.IBus)\.InputContext/ {
            pending[field("sender") " " field("serial")] = 1
            if (/member=ProcessKeyEvent/) { key = NR; args = "" }
        }
        /^method return |^error / { delete pending[field("destination") " " field("reply_serial")] }
        key && /^   (uint32|boolean) / { args = args " " $2 }
        END {
            if (key) count_key()
            waiting = 0
            for (call in pending) waiting++
            printf "releases of key %s since the mark: %d of %d; calls not answered: %d", keysym, seen, count, waiting
            exit !(seen >= count && waiting == 0)
        }' "$E2E_IM_LOG"
}

# Types TEXT (lower-case Latin letters: the keys of the input method's layout) and waits until
# the input method has been asked about every key of it and has answered every call of the
# program. What the input method sends with its answers (the text to commit, the composition)
# then is on its way; the program's handling of it in its own event loop cannot be seen from
# outside.
e2e_im_type() {
    local text=$1 mark last
    mark=$(e2e_im_mark)
    last=${text: -1}
    xdotool type --delay 100 "$text"
    e2e_wait_until "the input method to answer the keys \"$text\"" \
        e2e_im_answered "$mark" "$(printf '%d' "'$last")" "$(e2e_count_of "$last" "$text")"
}

# Waits until the input method has answered every call of the program (a reset, for example).
e2e_wait_im_idle() {
    e2e_wait_until "the input method to answer the program" e2e_im_answered 0 0 0
}

# Prints how often character C occurs in TEXT.
e2e_count_of() {
    local rest=${2//[^$1]/}
    echo "${#rest}"
}

# The process ids of the given processes and of all their descendants.
e2e_process_tree() {
    local pid
    for pid in "$@"; do
        echo "$pid"
        e2e_process_tree $(pgrep -P "$pid")
    done
}

# Stops the input method daemon or the accessibility listener, the session bus and everything
# they started (dconf, portals, AT-SPI's bus and registry).
e2e_stop_input_method() {
    [ -n "${E2E_RUN:-}" ] || return 0
    local pids own
    own="${E2E_IM_MONITOR_PID:-} ${E2E_IM_PID:-} ${E2E_A11Y_PID:-} ${E2E_BUS_PID:-}"
    pids=$(e2e_process_tree $own)
    e2e_end_processes $pids
    # Only the daemons are this shell's children; the display is still running (a wait without
    # process ids would wait for it too).
    if [ -n "${own// /}" ]; then
        wait $own 2>/dev/null || true
    fi
    E2E_IM_MONITOR_PID= E2E_IM_PID= E2E_A11Y_PID= E2E_BUS_PID=
    rm -rf "$E2E_RUN" 2>/dev/null || true
    E2E_RUN=
}

# The main window's name.
readonly E2E_MAIN_CAPTION="테사릴 색상글 -버전 2.2 (chatcolor 프로젝트)"

# Puts the characters of TEXT that the keymap lacks on spare keys, before the program starts.
# Otherwise xdotool types each of them by remapping a spare key for a moment, and a program
# that reads the new keymap only after xdotool has restored it loses the character.
e2e_keymap_add() {
    local spare=($(xmodmap -pke | awk 'NF == 3 && $1 == "keycode" {print $2}' | sort -rn)) i=0 char
    while IFS= read -r -n1 char; do
        [ -n "$char" ] || continue
        [[ $char == [[:ascii:]] ]] && continue
        xmodmap -pke | grep -q " U$(printf '%X' "'$char")\b" && continue
        xmodmap -e "keycode ${spare[i]} = U$(printf '%X' "'$char")"
        i=$((i + 1))
    done <<<"$1"
}

# Starts the program and waits until its main window is shown and has the keyboard focus; sets
# E2E_APP_PID and E2E_WINDOW.
e2e_start_app() {
    "$1" &
    E2E_APP_PID=$!
    e2e_wait_window "$E2E_APP_PID" "$E2E_MAIN_CAPTION"
    E2E_WINDOW=$E2E_FOUND_WINDOW
    xdotool windowactivate --sync "$E2E_WINDOW"
    e2e_wait_focused "$E2E_MAIN_CAPTION"
}

# Prints the client-area origin of the program's window as "X Y". (xdotool's own geometry is
# off by the frame under a reparenting window manager.)
e2e_window_origin() {
    xwininfo -id "$E2E_WINDOW" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'
}

# Prints the frame of window WINDOW, its client area with the window manager's frame around it
# (_NET_FRAME_EXTENTS), as "X Y WIDTH HEIGHT" in the screen's pixels.
e2e_frame_of() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    xwininfo -id "$1" | awk -v extents="${extents:-0 0 0 0}" '
        /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^  Width:/ {w = $NF} /^  Height:/ {h = $NF}
        END {split(extents, e, " "); print x - e[1], y - e[3], w + e[1] + e[2], h + e[3] + e[4]}'
}

# Prints the frame of window WINDOW and the screen's size; fails unless the frame lies within
# the screen.
e2e_on_screen() {
    local frame screen x y w h sw sh
    frame=$(e2e_frame_of "$1")
    screen=$(xwininfo -root | awk '/^  Width:/ {w = $NF} /^  Height:/ {h = $NF} END {print w, h}')
    read -r x y w h <<<"$frame"
    read -r sw sh <<<"$screen"
    echo "the frame of window $1 is at $x,$y, ${w}x$h, on a screen of ${sw}x$sh"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ]
}

# Waits until window WINDOW lies within the screen, its frame included.
e2e_wait_on_screen() {
    e2e_wait_until "window $1 to lie within the screen" e2e_on_screen "$1"
}

# Clicks at a point of the window's client area.
e2e_click() {
    local origin x y
    origin=$(e2e_window_origin)
    x=$(( ${origin% *} + $1 ))
    y=$(( ${origin#* } + $2 ))
    xdotool mousemove --sync "$x" "$y" click "${3:-1}"
}

# Prints the clipboard's text (nothing when it has none, or its owner does not answer within
# E2E_WAIT_SECONDS: a loaded machine may keep the owner from answering for a while).
e2e_clipboard() {
    timeout "$E2E_WAIT_SECONDS" xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null || true
}

# Prints the clipboard's text; fails unless it is TEXT.
e2e_clipboard_is() {
    local text
    text=$(e2e_clipboard)
    printf 'the clipboard holds "%s"' "$text"
    [ "$text" = "$1" ]
}

# Prints the clipboard's text; fails while it is TEXT.
e2e_clipboard_is_not() {
    ! e2e_clipboard_is "$1"
}

# Lets another client (xclip) own the clipboard with TEXT, and waits until the clipboard gives it.
e2e_set_clipboard() {
    printf '%s' "$1" | xclip -selection clipboard -i
    e2e_wait_until "the clipboard to hold \"$1\"" e2e_clipboard_is "$1"
}

# Waits until the clipboard holds something other than TEXT.
e2e_wait_clipboard_changed() {
    e2e_wait_until "the clipboard to hold something other than \"$1\"" e2e_clipboard_is_not "$1"
}

# Lets another program own the clipboard with TEXT (clipboard_owner.py) and waits until it does;
# e2e_wait_pasted then waits until a paste has read the text.
e2e_offer_clipboard() {
    E2E_OFFERS=$((${E2E_OFFERS:-0} + 1))
    E2E_OFFER_LOG="$E2E_TMP/offer-$E2E_OFFERS.log"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/clipboard_owner.py" "$E2E_OFFER_LOG" "$1" \
        >"$E2E_TMP/offer-$E2E_OFFERS.out" &
    e2e_wait_until "another program to own the clipboard" grep -q ready "$E2E_TMP/offer-$E2E_OFFERS.out"
}

# Prints the formats the other program of e2e_offer_clipboard has handed over; fails until one
# of them is text.
e2e_offer_read() {
    echo "handed over: $(xargs <"$E2E_OFFER_LOG")"
    grep -qv '^TARGETS$' "$E2E_OFFER_LOG"
}

# Waits until a paste has read the text that e2e_offer_clipboard offers.
e2e_wait_pasted() {
    e2e_wait_until "a paste to read the offered text" e2e_offer_read
}

# Puts a text of another client on the clipboard that nothing else puts there, runs the command
# (one that makes the program copy: Ctrl+C, a button, a menu item), and waits until the clipboard
# holds something else. Because the program handles its keys and clicks in order, the copy also
# shows that it has handled everything sent before it.
e2e_copy() {
    E2E_COPIES=$((${E2E_COPIES:-0} + 1))
    local before="not copied yet ($E2E_COPIES)"
    e2e_set_clipboard "$before"
    "$@"
    e2e_wait_clipboard_changed "$before"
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
    xdotool windowactivate --sync "$E2E_WINDOW"
    e2e_wait_focused "$E2E_MAIN_CAPTION"
    xdotool key --clearmodifiers alt+F4
    e2e_wait_exit "$E2E_APP_PID"
    local status=0
    wait "$E2E_APP_PID" || status=$?
    E2E_APP_PID=
    e2e_expect "exit code after closing" 0 "$status"
}
