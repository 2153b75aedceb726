#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Picking a colour from the screen on KWin, as a native Wayland client, through the real desktop
# portal (xdg-desktop-portal with its KDE back end, which asks KWin's own colour picker): a click
# on a window of a known colour (an X11 window through XWayland) makes it the dialog's colour,
# exactly in its red, green and blue boxes; Escape in KWin's picker changes nothing.
source "$(dirname "$0")/compositors.sh"
wc_isolate "$0" "$@"

wc_start kwin
# The portal starts on the session bus when the program first asks for it, with the bus's
# environment: KWin's display, and KDE's back end.
wc_run dbus-update-activation-environment "WAYLAND_DISPLAY=$WC_SOCKET" XDG_CURRENT_DESKTOP=KDE \
    QT_QPA_PLATFORM=wayland
# The calls to KWin's colour picker and the portal's answers, as the bus routes them.
wc_run dbus-monitor --session "type='method_call',interface='org.kde.kwin.ColorPicker'" \
    "type='signal',interface='org.freedesktop.portal.Request',member='Response'" \
    >"$WC_RUN/bus.log" 2>&1 &
e2e_wait_until "the bus to be watched" grep -q "NameAcquired\|member=" "$WC_RUN/bus.log"

# In the bottom-right corner, away from the program's windows: 1180-1239, 700-759.
readonly band_x=1200 band_y=730
wc_x11_run /usr/bin/python3 "$WC_TESTS_DIR/colour_bands.py" 1180 700 60 60:123456 \
    >"$WC_RUN/bands.out" 2>&1 &
e2e_wait_until "the band of a known colour to be drawn" grep -q ready "$WC_RUN/bands.out"

wc_start_app "$1"
wc_key Tab
wc_key ctrl+b
wc_wait_focused "색"

# Fails until the bus has routed COUNT lines matching PATTERN, printing how many.
bus_count_is() {
    local seen
    seen=$(grep -c -- "$1" "$WC_RUN/bus.log" || true)
    echo "$seen of $2 lines matching $1 on the bus"
    [ "$seen" -ge "$2" ]
}

# Presses Alt+K until the bus has routed the portal's call for pick PICK (1, 2, ...) to KWin's
# picker. The button is disabled until the portal has answered the program's question whether it
# can pick, and the portal starts only with that question; once a pick runs, the button is
# disabled again and another Alt+K does nothing.
press_until_picking() {
    bus_count_is "member=pick" "$1" >/dev/null && return 0
    wc_key alt+k
    bus_count_is "member=pick" "$1"
}

# Starts pick PICK and waits until KWin's picker has the pointer: KWin, which handles its calls in
# order, has answered one of ours after the portal's.
start_pick() {
    e2e_wait_until "the portal to ask KWin's colour picker" press_until_picking "$1"
    wc_run dbus-send --session --print-reply --dest=org.kde.KWin /ColorPicker \
        org.freedesktop.DBus.Properties.GetAll string:org.kde.kwin.ColorPicker >/dev/null
}

wait_answered() {
    e2e_wait_until "the portal's answer to pick $1" bus_count_is "member=Response" "$1"
}

# Prints the value of the dialog's box with access key LETTER once a copy of it reads VALUE
# (each read follows one of another value). The program may still be taking the portal's answer
# when the keys come: they are sent again until it shows.
box_reads() {
    wc_key "alt+$1"
    wc_key ctrl+a
    wc_key ctrl+c
    wc_clipboard_is "$2"
}

expect_colour() {
    e2e_wait_until "$1: red $2" box_reads r "$2"
    e2e_wait_until "$1: green $3" box_reads g "$3"
    e2e_wait_until "$1: blue $4" box_reads e "$4"
    echo "ok: $1: $2 $3 $4"
}

start_pick 1
wc_send_keys point "$band_x" "$band_y"
wc_send_keys click
wait_answered 1
expect_colour "a click on the dark blue" 18 52 86

start_pick 2
wc_send_keys point 640 790
wc_key Escape
wait_answered 2
expect_colour "after Escape in KWin's picker" 18 52 86
