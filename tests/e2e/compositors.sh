# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for end-to-end tests on the Wayland compositors Debian ships that run headless here:
# sway, KWin, GNOME's mutter, weston and cage, each private to the test, with the real program as a
# native Wayland client, one interface for all:
#   wc_isolate "$0" "$@"       first: runs the test again in private mount, network and PID
#                              namespaces, with a private /tmp, so that the compositors' XWayland
#                              displays (:0 and up) and every process stay the test's own (the
#                              test's own files under /tmp, a clone there, stay in it)
#   wc_start NAME              starts the compositor (sway, kwin, mutter, weston, cage) and its
#                              keyboard; fails the test when it does not come up
#   wc_start_app PROGRAM       starts the program and waits until its window has the keyboard
#   wc_type TEXT, wc_key KEYS  types text, presses a chord (ctrl+c, Return, Tab)
#   wc_hold KEY, wc_release KEY  presses a key, lets it go
#   wc_focused                 the title of the program's window with the keyboard focus
#   wc_clipboard               the clipboard's text as another client reads it
#   wc_copy_other TEXT [TYPE]  another client takes the clipboard
#   wc_offer_only TEXT TYPE... another client offers the text as exactly these types
# The program runs with WAYLAND_DEBUG: its protocol log ($WC_RUN/app.log) shows which window has
# the keyboard and what it asked for. sway refuses to run as root: as root, the compositor and
# every client run as an unprivileged user from a private folder of theirs. KWin's binary has a
# file capability that cannot be granted here, so a copy of it runs (a copy has none); its keys
# come through its fake-input protocol (fakekeyboard.c), mutter's through its remote desktop
# interface (mutterkeys.py), sway's, weston's and cage's from an X server they run in as a window
# (Xvfb, xdotool).
# Source this file.
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

readonly WC_USER=65534
readonly WC_TESTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly WC_MAIN_TITLE="테사릴 색상글 -버전 2.2 (chatcolor 프로젝트)"
# More of the program's environment (an input method's variables), set by the test.
WC_APP_EXTRA_ENV=()

wc_isolate() {
    if [ -z "${CHATCOLOR_E2E_ISOLATED:-}" ]; then
        # As PID 1 of its namespace the test takes every process in it along when it ends.
        exec env CHATCOLOR_E2E_ISOLATED=1 unshare --mount --net --pid --fork --mount-proc \
            --kill-child bash "$@"
    fi
    wc_private_tmp "$@"
}

# Gives the namespace a /tmp of its own in which the entries of the machine's /tmp that hold the
# test's files stay where they were: a clone or a build under /tmp, the working folder, the
# helper programs the test is given.
wc_private_tmp() {
    local path entry here=$PWD kept=()
    for path in "$PWD" "$WC_TESTS_DIR" "$@" "${CHATCOLOR_FAKE_KEYBOARD:-}" \
        "${CHATCOLOR_OFFER_TYPES:-}"; do
        [ -n "$path" ] || continue
        [[ $path == /* ]] || path=$PWD/$path
        # Both the path as given and where its links lead.
        for path in "$path" "$(realpath -m -- "$path")"; do
            [[ $path == /tmp/?* ]] || continue
            entry=${path#/tmp/}
            entry=${entry%%/*}
            [ -e "/tmp/$entry" ] && kept+=("$entry")
        done
    done
    if [ ${#kept[@]} -gt 0 ]; then
        # The machine's /tmp, reachable from outside it once the private one covers it.
        mount -t tmpfs tmpfs /mnt
        mkdir /mnt/tmp
        mount --rbind /tmp /mnt/tmp
    fi
    mount -t tmpfs -o mode=1777 tmpfs /tmp
    mkdir -m 1777 /tmp/.X11-unix
    # The X server compiles its keymap into a file named for its display in this folder, shared
    # with every other test's X server at the same display number: two starting at once remove
    # each other's file, and one ends without a keyboard.
    [ -d /var/lib/xkb ] && mount -t tmpfs -o mode=755 tmpfs /var/lib/xkb
    for entry in $(printf '%s\n' "${kept[@]}" | sort -u); do
        if [ -d "/mnt/tmp/$entry" ]; then
            mkdir "/tmp/$entry"
        else
            touch "/tmp/$entry"
        fi
        mount --rbind "/mnt/tmp/$entry" "/tmp/$entry"
    done
    cd "$here"
}

# Runs a command as a client of the compositor.
wc_run() {
    "${WC_AS_USER[@]}" "${WC_ENV[@]}" "$@"
}

wc_start() {
    WC_NAME=$1
    WC_RUN=$(mktemp -d /tmp/chatcolor-compositor.XXXXXX)
    trap wc_stop EXIT
    mkdir -p "$WC_RUN/xdg" "$WC_RUN/home" "$WC_RUN/bin"
    chmod 700 "$WC_RUN/xdg"
    WC_AS_USER=(env -i)
    if [ "$(id -u)" -eq 0 ]; then
        chown -R "$WC_USER:$WC_USER" "$WC_RUN"
        WC_AS_USER=(setpriv "--reuid=$WC_USER" "--regid=$WC_USER" --clear-groups env -i)
    fi
    WC_ENV=(PATH=/usr/bin:/bin LANG=C.UTF-8 "HOME=$WC_RUN/home" "XDG_RUNTIME_DIR=$WC_RUN/xdg"
        "DBUS_SESSION_BUS_ADDRESS=unix:path=$WC_RUN/xdg/bus")
    wc_run dbus-daemon --session "--address=unix:path=$WC_RUN/xdg/bus" --nofork --nopidfile \
        </dev/null >/dev/null 2>&1 &
    e2e_wait_until "the session bus" test -S "$WC_RUN/xdg/bus"
    case $WC_NAME in
        sway | kwin | mutter | weston | cage) "wc_start_$WC_NAME" ;;
        *) echo "FAIL: no compositor named $WC_NAME"; exit 1 ;;
    esac
    wc_wait_socket
    WC_ENV+=("WAYLAND_DISPLAY=$WC_SOCKET")
    "wc_keyboard_$WC_KEYS"
    # XWayland starts with its first X11 client on some compositors, and only then carries the
    # clipboard between the two sides: it is started before the test copies. (sway's XWayland,
    # which takes the clipboard back to an X11 copy of an older selection, is off.)
    [ "$WC_NAME" = sway ] || e2e_wait_until "$WC_NAME's XWayland" wc_x11_run xdpyinfo
}

# Waits for the compositor's Wayland socket; sets WC_SOCKET.
wc_wait_socket() {
    local deadline=$((SECONDS + E2E_WAIT_SECONDS))
    until WC_SOCKET=$(wc_socket_name) && [ -n "$WC_SOCKET" ]; do
        if ! kill -0 "$WC_COMPOSITOR_PID" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
            echo "FAIL: $WC_NAME did not start"
            tail -n 20 "$WC_RUN/compositor.log"
            exit 1
        fi
        sleep 0.1
    done
}

wc_socket_name() {
    local socket
    for socket in "$WC_RUN"/xdg/wayland-*; do
        [ -S "$socket" ] && echo "${socket##*/}" && return 0
    done
    return 0
}

wc_start_sway() {
    wc_start_x_server
    cat >"$WC_RUN/sway.conf" <<'EOF'
xwayland disable
for_window [app_id=".*"] floating enable
EOF
    wc_run "DISPLAY=$WC_X_DISPLAY" WLR_BACKENDS=x11 WLR_RENDERER=pixman \
        sway -d -c "$WC_RUN/sway.conf" >"$WC_RUN/compositor.log" 2>&1 &
    WC_COMPOSITOR_PID=$!
    WC_KEYS=xdotool
    WC_READER=wl_paste WC_COPIER=wl_copy
}

wc_start_kwin() {
    cp /usr/bin/kwin_wayland "$WC_RUN/bin/kwin_wayland"
    chmod 755 "$WC_RUN/bin/kwin_wayland"
    wc_run KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_QPA_PLATFORM=offscreen \
        "$WC_RUN/bin/kwin_wayland" --virtual --width 1280 --height 800 \
        --socket wayland-chatcolor --xwayland --no-lockscreen >"$WC_RUN/compositor.log" 2>&1 &
    WC_COMPOSITOR_PID=$!
    WC_KEYS=fake_input
    WC_READER=wl_paste WC_COPIER=offer
}

wc_start_mutter() {
    wc_run GSETTINGS_BACKEND=memory mutter --headless --wayland --virtual-monitor 1280x800 \
        --wayland-display wayland-chatcolor >"$WC_RUN/compositor.log" 2>&1 &
    WC_COMPOSITOR_PID=$!
    WC_KEYS=remote_desktop
    WC_READER=remote_desktop WC_COPIER=wl_copy
}

# cage's headless seat has no keyboard, and sway's takes its keys from virtual keyboards, each
# with a keymap of its own that a held client can see too late: these run as windows of an X
# server.
# The X server takes a display number far above XWayland's, which starts at :0; the namespace
# keeps both the test's own.
wc_start_x_server() {
    WC_X_DISPLAY=:99
    # -noreset: the check below leaves before the compositor connects, and a server that resets
    # when its last client leaves drops a client that connects meanwhile.
    Xvfb "$WC_X_DISPLAY" -screen 0 1280x800x24 -nolisten tcp -noreset >"$WC_RUN/xvfb.log" 2>&1 &
    WC_X_SERVER_PID=$!
    e2e_wait_until "the X server to start" wc_x_server_up
    DISPLAY=$WC_X_DISPLAY e2e_first_key
}

# weston's headless seat has no keyboard either. Its shell fades a closed window out and gives
# the focus back only then, dropping the keys pressed meanwhile (after each wl-paste): no
# animations.
wc_start_weston() {
    wc_start_x_server
    cat >"$WC_RUN/weston.ini" <<'EOF'
[shell]
close-animation=none
focus-animation=none
startup-animation=none
EOF
    wc_run "DISPLAY=$WC_X_DISPLAY" weston "--config=$WC_RUN/weston.ini" --backend=x11-backend.so \
        --socket=wayland-chatcolor --width=1280 --height=800 --idle-time=0 --xwayland \
        >"$WC_RUN/compositor.log" 2>&1 &
    WC_COMPOSITOR_PID=$!
    WC_KEYS=xdotool
    WC_READER=wl_paste WC_COPIER=wl_copy
}

wc_start_cage() {
    wc_start_x_server
    wc_run "DISPLAY=$WC_X_DISPLAY" WLR_BACKENDS=x11 WLR_RENDERER=pixman cage -- sleep 3600 \
        >"$WC_RUN/compositor.log" 2>&1 &
    WC_COMPOSITOR_PID=$!
    WC_KEYS=xdotool
    WC_READER=wl_paste WC_COPIER=wl_copy
}

# A helper that reads commands ("type TEXT", "key A+B") and answers each with "ok".
wc_keyboard_coproc() {
    coproc WC_KEYBOARD { wc_run "$@" 2>&1; }
    # Plain copies of the helper's pipes, which command substitutions see too (a coprocess's own
    # are closed there).
    exec {WC_TO_KEYBOARD}>&"${WC_KEYBOARD[1]}" {WC_FROM_KEYBOARD}<&"${WC_KEYBOARD[0]}"
    local ready=""
    read -r -t "$E2E_WAIT_SECONDS" ready <&"$WC_FROM_KEYBOARD" || true
    if [ "$ready" != ready ]; then
        echo "FAIL: the keyboard of $WC_NAME did not start"
        echo "  it said: ${ready:-(nothing)}"
        exit 1
    fi
}

wc_keyboard_fake_input() {
    [ -x "${CHATCOLOR_FAKE_KEYBOARD:-}" ] ||
        { echo "FAIL: CHATCOLOR_FAKE_KEYBOARD names no program"; exit 1; }
    cp "$CHATCOLOR_FAKE_KEYBOARD" "$WC_RUN/bin/fakekeyboard"
    chmod 755 "$WC_RUN/bin/fakekeyboard"
    wc_keyboard_coproc "$WC_RUN/bin/fakekeyboard"
}

wc_keyboard_remote_desktop() {
    e2e_wait_until "mutter's remote desktop on the session bus" wc_run gdbus introspect \
        --session --dest org.gnome.Mutter.RemoteDesktop --object-path /org/gnome/Mutter/RemoteDesktop
    wc_keyboard_coproc /usr/bin/python3 "$WC_TESTS_DIR/mutterkeys.py"
    # The seat has a keyboard once a first key has been pressed.
    wc_send_keys key shift
}

wc_keyboard_xdotool() {
    e2e_wait_until "$WC_NAME's window in the X server" wc_x_server_has_window
}

# Whether the X server answers; else what it said, and whether it ended.
wc_x_server_up() {
    xdpyinfo -display "$WC_X_DISPLAY" >/dev/null 2>&1 && return 0
    kill -0 "$WC_X_SERVER_PID" 2>/dev/null || echo "the X server ended"
    tail -n 10 "$WC_RUN/xvfb.log"
    return 1
}

wc_x_server_has_window() {
    xwininfo -display "$WC_X_DISPLAY" -root -children | grep -q '^ *[1-9][0-9]* child'
}

# Sends a command to the keyboard helper and prints its answer after "ok"; false when it failed.
wc_ask() {
    local answer=""
    echo "$*" >&"$WC_TO_KEYBOARD"
    read -r -t "$E2E_WAIT_SECONDS" answer <&"$WC_FROM_KEYBOARD" || true
    case $answer in
        ok) return 0 ;;
        "ok "*) printf '%s' "${answer#ok }" ;;
        *) printf '%s' "$answer"; return 1 ;;
    esac
}

wc_send_keys() {
    local answer
    answer=$(wc_ask "$@") || { echo "FAIL: the keyboard did not take \"$*\": $answer"; exit 1; }
}

# Types text: letters, digits, blanks and the common punctuation.
wc_type() {
    case $WC_KEYS in
        xdotool) DISPLAY=$WC_X_DISPLAY xdotool type --delay 40 "$1" ;;
        *) wc_send_keys type "$1" ;;
    esac
}

# Presses a chord of key names joined by "+": ctrl+c, Return, Tab, shift+Left.
wc_key() {
    case $WC_KEYS in
        xdotool) DISPLAY=$WC_X_DISPLAY xdotool key "$1" ;;
        *) wc_send_keys key "$1" ;;
    esac
}

# Presses a key and keeps it down until wc_release, where the keys come from xdotool: weston
# dismisses a popup that a key press opens once that key's release has come before the popup
# (its grab serial is then superseded), and a slow program (under the sanitizers) opens it later
# than xdotool releases the key. The other keyboards press and release at once.
wc_hold() {
    case $WC_KEYS in
        xdotool) DISPLAY=$WC_X_DISPLAY xdotool keydown "$1" ;;
        *) wc_send_keys key "$1" ;;
    esac
}

wc_release() {
    case $WC_KEYS in
        xdotool) DISPLAY=$WC_X_DISPLAY xdotool keyup "$1" ;;
        *) ;;
    esac
}

# Prints the title of the program's window that has the keyboard focus, from its protocol log
# (the log of another instance when given).
wc_focused() {
    /usr/bin/python3 - "${1:-$WC_RUN/app.log}" <<'EOF'
import re, sys
surface_of_xdg, surface_of_toplevel, titles, focus, keyboard = {}, {}, {}, None, None
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    if m := re.search(r"get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)", line):
        surface_of_xdg[m[1]] = m[2]
    elif m := re.search(r"xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)", line):
        surface_of_toplevel[m[2]] = surface_of_xdg.get(m[1])
    elif m := re.search(r'xdg_toplevel@(\d+)\.set_title\("(.*)"\)', line):
        titles[surface_of_toplevel.get(m[1])] = m[2]
    elif keyboard is None and (m := re.search(r"get_keyboard\(new id wl_keyboard@(\d+)", line)):
        keyboard = m[1]  # Qt's: the program's own keyboard comes later
    elif m := re.search(r"wl_keyboard@(\d+)\.enter\(\d+, wl_surface@(\d+)", line):
        if m[1] == keyboard:
            focus = m[2]
    elif m := re.search(r"wl_keyboard@(\d+)\.leave\(", line):
        if m[1] == keyboard:
            focus = None
print(titles.get(focus, "") if focus else "")
EOF
}

wc_focused_is() {
    local focused
    focused=$(wc_focused "${2:-}")
    [ "$focused" = "$1" ] || { echo "${focused:-(no window of the program)}"; return 1; }
}

# Waits until the program's window with the given title has the keyboard focus.
wc_wait_focused() {
    e2e_wait_until "the keyboard focus in the program's window \"$1\"" wc_focused_is "$1"
}

# What the program made of its last copy, from its protocol log: "refuses" when it showed a window
# with the given title (its message) before it next drew its main window, "takes" when it drew
# the main window first; nothing yet (and false) while it is still at its copy. The message is
# shown inside the copy command; drawing waits for the event loop, which the command returns to.
wc_copy_verdict() {
    /usr/bin/python3 - "$WC_RUN/app.log" "$1" "$WC_MAIN_TITLE" <<'EOF'
import re, sys
lines = open(sys.argv[1], encoding="utf-8", errors="replace").read().splitlines()
message, main = sys.argv[2], sys.argv[3]
surface_of_xdg, surface_of_toplevel, main_surface, last_copy = {}, {}, None, None
for i, line in enumerate(lines):
    if m := re.search(r"get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)", line):
        surface_of_xdg[m[1]] = m[2]
    elif m := re.search(r"xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)", line):
        surface_of_toplevel[m[2]] = surface_of_xdg.get(m[1])
    elif (m := re.search(r'xdg_toplevel@(\d+)\.set_title\("(.*)"\)', line)) and m[2] == main:
        main_surface = surface_of_toplevel.get(m[1])
    elif re.search(r"-> wl_data_device@\d+\.set_selection\(wl_data_source@", line):
        last_copy = i
if last_copy is None:
    sys.exit("no copy yet")
for line in lines[last_copy:]:
    if f'set_title("{message}")' in line:
        print("refuses")
        sys.exit(0)
    if main_surface and f"-> wl_surface@{main_surface}.commit()" in line:
        print("takes")
        sys.exit(0)
sys.exit("the program is still at its copy")
EOF
}

# How many lines of the program's protocol log match the pattern; whether there are that many.
# "KEYBOARD" in the pattern stands for Qt's keyboard, the first the program makes (its clipboard
# check has one of its own, whose events it reads only when it copies).
wc_count() {
    grep -ac "${1//KEYBOARD/$(wc_count_keyboard)}" "$WC_RUN/app.log" || true
}

wc_count_keyboard() {
    local keyboard
    keyboard=$(grep -aom1 "get_keyboard(new id wl_keyboard@[0-9]*" "$WC_RUN/app.log" |
        grep -o "[0-9]*$") || true
    echo "wl_keyboard@${keyboard:-0}"
}

wc_counted() {
    local count
    count=$(wc_count "$1")
    [ "$count" -ge "$2" ] || { echo "$count times \"$1\""; return 1; }
}

# Waits until the program has handled a key pressed now (Shift, which changes nothing): what it
# did with the events before, it has done.
wc_sync_app() {
    local keys
    keys=$(wc_count "KEYBOARD\.key(")
    wc_key shift
    e2e_wait_until "the program to handle the keys sent" wc_counted "KEYBOARD\.key(" \
        $((keys + 2))
}


# Starts a copy of the program (the user must be able to run it) as a native Wayland client and
# waits until its window has the keyboard focus; sets WC_APP_PID.
wc_start_app() {
    cp "$1" "$WC_RUN/bin/"
    local app="$WC_RUN/bin/$(basename "$1")" sanitizer_env=()
    chmod 755 "$app"
    if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
        cp "${BASH_REMATCH[1]}" "$WC_RUN/bin/lsan.supp"
        chmod 644 "$WC_RUN/bin/lsan.supp"
        sanitizer_env+=("LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$WC_RUN/bin/lsan.supp}")
    fi
    # Full allocation stacks: the leak suppressions name Qt's Wayland libraries, which are reached
    # through libwayland-client, where the fast unwinder stops.
    sanitizer_env+=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0")
    [ -n "${UBSAN_OPTIONS:-}" ] && sanitizer_env+=("UBSAN_OPTIONS=$UBSAN_OPTIONS")
    WC_APP_ENV=("${sanitizer_env[@]}" "${WC_APP_EXTRA_ENV[@]}" QT_QPA_PLATFORM=wayland
        WAYLAND_DEBUG=client)
    # Not through wc_run: a function in the background is a subshell, and the test holds and
    # resumes the program itself by its process id.
    "${WC_AS_USER[@]}" "${WC_ENV[@]}" "${WC_APP_ENV[@]}" "$app" >"$WC_RUN/app.log" 2>&1 &
    WC_APP_PID=$!
    WC_APP=$app
    wc_wait_focused "$WC_MAIN_TITLE"
}

# Another window takes the keyboard focus: a second instance of the program, which tells in its
# own protocol log when it has the focus. Sets WC_OTHER_PID.
wc_start_other_window() {
    "${WC_AS_USER[@]}" "${WC_ENV[@]}" "${WC_APP_ENV[@]}" "$WC_APP" >"$WC_RUN/other.log" 2>&1 &
    WC_OTHER_PID=$!
    e2e_wait_until "the keyboard focus in another window" \
        wc_focused_is "$WC_MAIN_TITLE" "$WC_RUN/other.log"
}



# fcitx5 with the Hangul input method (dubeolsik) next to the US layout, on the session bus, for
# Qt's fcitx front end (QT_IM_MODULE=fcitx, which talks to it over the bus, with no Wayland
# protocol between them). Hangul is off until wc_hangul_on.
wc_start_fcitx5() {
    mkdir -p "$WC_RUN/home/.config/fcitx5"
    cat >"$WC_RUN/home/.config/fcitx5/profile" <<'PROFILE'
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
    [ "$(id -u)" -eq 0 ] && chown -R "$WC_USER:$WC_USER" "$WC_RUN/home"
    "${WC_AS_USER[@]}" "${WC_ENV[@]}" "XDG_CONFIG_HOME=$WC_RUN/home/.config" fcitx5 -D \
        --disable=notificationitem,kimpanel,xim,wayland,waylandim </dev/null \
        >"$WC_RUN/fcitx5.log" 2>&1 &
    e2e_wait_until "fcitx5 on the session bus" wc_run fcitx5-remote
    WC_APP_EXTRA_ENV+=(QT_IM_MODULE=fcitx)
}

# Turns Hangul on for the focused field. fcitx5 switches the input context that last had the
# focus, which the program creates and focuses over the bus a while after its window takes the
# keyboard (long after under the sanitizers): until then there is none, and a switch asked for
# is lost.
wc_hangul_on() {
    e2e_wait_until "the program's input context in fcitx5" wc_im_state_is 1
    wc_run fcitx5-remote -o
    e2e_wait_until "fcitx5's Hangul mode" wc_im_state_is 2
}

# fcitx5's state for its last focused input context: 0 when there is none, 1 for the keyboard
# layout, 2 for Hangul.
wc_im_state_is() {
    local state
    state=$(wc_run fcitx5-remote 2>/dev/null) || true
    echo "fcitx5's state: ${state:-none}"
    [ "$state" = "$1" ]
}

# The X display of the compositor's XWayland and its authority file, for X11 clients.
wc_x11_env() {
    local socket display auth
    for socket in /tmp/.X11-unix/X*; do
        display=":${socket##*/X}"
        [ "$display" != "${WC_X_DISPLAY:-}" ] && break
    done
    auth=$(ls "$WC_RUN"/xdg/.mutter-Xwaylandauth.* "$WC_RUN"/xdg/xauth_* 2>/dev/null | head -n1) ||
        true
    echo "DISPLAY=$display"
    [ -n "$auth" ] && echo "XAUTHORITY=$auth"
    return 0
}

wc_x11_run() {
    local env
    mapfile -t env < <(wc_x11_env)
    wc_run "${env[@]}" "$@"
}

wc_clipboard() {
    case $WC_READER in
        wl_paste) wc_run timeout 5 wl-paste -n 2>/dev/null || true ;;
        remote_desktop) wc_ask read "text/plain;charset=utf-8" 2>/dev/null | base64 -d || true ;;
    esac
}

wc_clipboard_is() {
    local text
    text=$(wc_clipboard)
    [ "$text" = "$1" ] || { printf '%s' "$text"; return 1; }
}

# The clipboard's types, one a line.
wc_clipboard_types() {
    case $WC_READER in
        wl_paste) wc_run timeout 5 wl-paste -l 2>/dev/null || true ;;
        remote_desktop) wc_ask types | tr ' ' '\n' ;;
    esac
}

wc_offers() {
    wc_clipboard_types | grep -qxF "$1" || { wc_clipboard_types | xargs; return 1; }
}

# Another client takes the clipboard with the text, offered as the one type given or as plain
# text, and the test waits until it has: wl-copy (a clipboard manager where the compositor has
# that protocol, else a window that has the keyboard focus for a moment), or on KWin, where wl-copy
# takes the clipboard back after a late copy of the program's, e2e_offer_types.
wc_copy_other() {
    wc_end_other_copy
    case $WC_COPIER in
        wl_copy)
            "${WC_AS_USER[@]}" "${WC_ENV[@]}" WAYLAND_DEBUG=1 wl-copy --foreground \
                ${2:+--type "$2"} "$1" 2>"$WC_RUN/copy.log" &
            WC_COPY_PID=$!
            e2e_wait_until "the window of another client's copy of \"$1\" to go" \
                wc_copy_window_gone
            ;;
        offer) wc_offer_only "$1" ${2:-"text/plain;charset=utf-8" text/plain} ;;
    esac
    if [ -z "${2:-}" ]; then
        e2e_wait_until "another client's copy of \"$1\"" wc_clipboard_is "$1"
    else
        e2e_wait_until "another client's copy of \"$1\" as $2" wc_offers "$2"
    fi
}

# Whether wl-copy has set the selection: as a clipboard manager where the compositor has that
# protocol, else with a window that took the keyboard focus, once the compositor has destroyed it
# (its id deleted). Until then a key meant for the program can reach that window (cage gives it
# the focus back after each wl-paste that came in between, and every wait for the clipboard is a
# wl-paste).
wc_copy_window_gone() {
    /usr/bin/python3 - "$WC_RUN/copy.log" <<'EOF'
import re, sys
lines = open(sys.argv[1], encoding="utf-8", errors="replace").read().splitlines()
step, surface = "no selection set yet", None
for line in lines:
    if re.search(r"-> zwlr_data_control_device_v1@\d+\.set_selection\(", line):
        sys.exit(0)  # as a clipboard manager (sway): no window
    if surface is None and re.search(r"-> wl_data_device@\d+\.set_selection\(", line):
        step = "no window destroyed after the selection"
    elif step.startswith("no window") and (m := re.search(r"-> wl_surface@(\d+)\.destroy\(", line)):
        surface, step = m[1], f"wl_surface@{m[1]} destroyed, not yet deleted"
    elif surface and re.search(rf"wl_display@1\.delete_id\({surface}\)", line):
        sys.exit(0)
sys.exit(step)
EOF
}

# Another client takes the clipboard as a clipboard manager (sway, KWin), offering the text
# under exactly the types given (e2e_offer_types, named by CHATCOLOR_OFFER_TYPES).
wc_offer_only() {
    local text=$1
    shift
    [ -x "${CHATCOLOR_OFFER_TYPES:-}" ] ||
        { echo "FAIL: CHATCOLOR_OFFER_TYPES names no program"; exit 1; }
    wc_end_other_copy
    cp "$CHATCOLOR_OFFER_TYPES" "$WC_RUN/bin/offertypes"
    chmod 755 "$WC_RUN/bin/offertypes"
    : >"$WC_RUN/offer.out"
    "${WC_AS_USER[@]}" "${WC_ENV[@]}" "$WC_RUN/bin/offertypes" "$text" "$@" \
        >"$WC_RUN/offer.out" 2>&1 &
    WC_COPY_PID=$!
    e2e_wait_until "another client's offer of \"$text\" as $*" grep -q ready "$WC_RUN/offer.out"
}

wc_end_other_copy() {
    if [ -n "${WC_COPY_PID:-}" ]; then
        e2e_end_processes $(e2e_process_tree "$WC_COPY_PID")
        wait "$WC_COPY_PID" 2>/dev/null || true
        WC_COPY_PID=
    fi
}

# The markup's text without its tags.
wc_text_of_markup() {
    sed -E 's/\[charname:([^;]*);[^]]*\]/\1/g'
}

wc_stop() {
    local status=$? self=$BASHPID
    if [ "$status" -ne 0 ] && [ -f "${WC_RUN:-}/app.log" ]; then
        echo "--- the program's last clipboard requests, focus events, keys and popups:"
        grep -aE "set_selection|selection\(|\.offer\(|set_title|get_popup\(|$(wc_count_keyboard)\.key\(|keyboard@[0-9]+\.(enter|leave)" \
            "$WC_RUN/app.log" | tail -n 40 | cut -c1-160
        if [ -f "$WC_RUN/copy.log" ]; then
            echo "--- the other client's last copy (wl-copy):"
            grep -aE "set_selection|wl_surface@[0-9]+\.destroy|delete_id|keyboard@[0-9]+\.(enter|leave)" \
                "$WC_RUN/copy.log" | tail -n 10 | cut -c1-160
        fi
        echo "--- the compositor's last words:"
        tail -n 10 "$WC_RUN/compositor.log" | cut -c1-160
    fi
    e2e_end_processes $(e2e_process_tree $(pgrep -P "$self"))
    wait 2>/dev/null || true
}
