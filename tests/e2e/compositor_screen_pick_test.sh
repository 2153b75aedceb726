#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Picking a colour from the screen on a real Wayland compositor (the first argument), as a native
# client, through the real desktop portal (xdg-desktop-portal) and the compositor's own picker:
# on KWin the portal's KDE back end asks KWin's colour picker, on sway the wlroots back end runs
# slurp to choose a point and grim to read it. A click on a known colour (an X11 window through
# XWayland on KWin, the background on sway) makes it the dialog's colour, exactly in its red,
# green and blue boxes; Escape in the compositor's picker changes nothing.
source "$(dirname "$0")/compositors.sh"
wc_isolate "$0" "$@"
readonly compositor=$1

wc_start "$compositor"
case $compositor in
    kwin)
        desktop=KDE portals=(kde)
        # In the bottom-right corner, away from the program's windows: 1180-1239, 700-759.
        readonly click_x=1200 click_y=730
        wc_x11_run /usr/bin/python3 "$WC_TESTS_DIR/colour_bands.py" 1180 700 60 60:123456 \
            >"$WC_RUN/bands.out" 2>&1 &
        e2e_wait_until "the band of a known colour to be drawn" grep -q ready "$WC_RUN/bands.out"
        ;;
    sway)
        # The wlroots back end takes the screenshots and picks; GTK's asks the user's leave.
        desktop=sway portals=(wlr gtk)
        # The background, in the bottom-right corner of the 1024x768 output, away from the
        # program's windows, which float in its middle.
        readonly click_x=1000 click_y=740
        wc_run swaymsg -s "$(ls "$WC_RUN"/xdg/sway-ipc.*.sock)" output '*' bg '#123456' \
            solid_color >/dev/null
        # The wlroots back end starts only beside PipeWire (for its screen casts).
        wc_run pipewire >"$WC_RUN/pipewire.log" 2>&1 &
        e2e_wait_until "PipeWire to start" test -S "$WC_RUN/xdg/pipewire-0"
        ;;
    *)
        echo "FAIL: no picker test on $compositor"
        exit 1
        ;;
esac
# The portal starts on the session bus when the program first asks for it, with the bus's
# environment: the compositor's display, which desktop's back ends to take, and those alone,
# since the portal starts every back end it knows of before it answers, and another desktop's
# may take the bus's 25 s to fail.
mkdir "$WC_RUN/portals"
for portal in "${portals[@]}"; do
    cp "/usr/share/xdg-desktop-portal/portals/$portal.portal" "$WC_RUN/portals/"
done
chmod -R a+rX "$WC_RUN/portals"
wc_run dbus-update-activation-environment "WAYLAND_DISPLAY=$WC_SOCKET" \
    "XDG_CURRENT_DESKTOP=$desktop" "XDG_DESKTOP_PORTAL_DIR=$WC_RUN/portals" \
    QT_QPA_PLATFORM=wayland
# The calls to KWin's colour picker and the portal's answers, as the bus routes them.
wc_run dbus-monitor --session "type='method_call',interface='org.kde.kwin.ColorPicker'" \
    "type='signal',interface='org.freedesktop.portal.Request',member='Response'" \
    >"$WC_RUN/bus.log" 2>&1 &
e2e_wait_until "the bus to be watched" grep -q "member=" "$WC_RUN/bus.log"

wc_start_app "$2"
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

# Whether the compositor's picker has taken over for pick PICK (1, 2, ...): on KWin the bus has
# routed the portal's call for it to KWin's picker; on sway slurp has taken the keyboard from the
# program.
picking() {
    case $compositor in
        kwin) bus_count_is "member=pick" "$1" ;;
        sway) ! wc_focused_is "색" >/dev/null || { echo "the dialog has the keyboard"; false; } ;;
    esac
}

# Presses Alt+K until the compositor's picker has taken over. The button is disabled until the
# portal has answered the program's question whether it can pick, and the portal starts only
# with that question; once a pick runs, the button is disabled again and another Alt+K does
# nothing.
press_until_picking() {
    picking "$1" >/dev/null && return 0
    wc_key alt+k
    picking "$1"
}

# Starts pick PICK and waits until the compositor's picker has the pointer and the keyboard. KWin
# handles its calls in order: once it has answered one of ours after the portal's, its picker
# runs. The first pick waits for the portal's start too, which on two cores now and then waits
# the bus's 25 s for a back end, as the program's question does.
start_pick() {
    local E2E_WAIT_SECONDS=$E2E_WAIT_SECONDS
    [ "$1" -gt 1 ] || E2E_WAIT_SECONDS=$((E2E_WAIT_SECONDS + 30))
    e2e_wait_until "the compositor's picker to take over" press_until_picking "$1"
    if [ "$compositor" = kwin ]; then
        wc_run dbus-send --session --print-reply --dest=org.kde.KWin /ColorPicker \
            org.freedesktop.DBus.Properties.GetAll string:org.kde.kwin.ColorPicker >/dev/null
    fi
}

click_at() {
    case $compositor in
        kwin)
            wc_send_keys point "$1" "$2"
            wc_send_keys click
            ;;
        sway) DISPLAY=$WC_X_DISPLAY xdotool mousemove --sync "$1" "$2" click 1 ;;
    esac
}

wait_answered() {
    e2e_wait_until "the portal's answer to pick $1" bus_count_is "member=Response" "$1"
    wc_wait_focused "색"
}

# Fails unless a copy of the dialog's box with access key LETTER reads VALUE (each read follows
# one of another value). The program may still be taking the portal's answer when the keys come:
# they are sent again until it shows.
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
click_at "$click_x" "$click_y"
wait_answered 1
expect_colour "a click on the dark blue" 18 52 86

start_pick 2
wc_key Escape
wait_answered 2
expect_colour "after Escape in the compositor's picker" 18 52 86
