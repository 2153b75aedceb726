#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every window on the screen in the real program. On a laptop's 1366x768 at a scale factor of
# 1.5 the main window's designed place lies partly off the screen: the window moves left just
# enough and keeps its top; the colour dialog opened from the gradient dialog stays on the screen
# when it grows by its part for custom colours. On the same screen at scale 2, 683x384
# device-independent pixels, the gradient dialog of eight colours, the grown colour dialog, the
# name's question and the kept lines' dialog lie on the screen. On 1280x800 at scale 1 the main window opens at
# its designed place, its frame's corner at 439,172. Places are compared within one
# device-independent pixel (near_designed says why).
source "$(dirname "$0")/xsession.sh"

# The frame's edges as "LEFT TOP RIGHT BOTTOM", the right and bottom ones past the frame.
edges_of() {
    local x y w h
    read -r x y w h <<<"$(e2e_frame_of "$1")"
    echo "$x $y $((x + w)) $((y + h))"
}

# Prints "yes" when the screen position ACTUAL (device pixels) lies within one device-independent
# pixel of DESIGNED (device-independent pixels) at SCALE, else what it is. Qt places a window in
# device-independent pixels, the client area below the window manager's title bar: when that bar's
# height (from the window manager's font) is no whole number of them, the frame lands a fraction
# of one off the designed place.
near_designed() {
    awk -v designed="$1" -v actual="$2" -v scale="$3" 'BEGIN {
        wanted = designed * scale; off = actual - wanted
        if (off < 0) off = -off
        if (off < scale) print "yes"; else printf "no: %d, %.1f wanted\n", actual, wanted }'
}

# Prints the colour dialog's width; fails until it is wider than WIDTH.
wider_than() {
    local width
    width=$(xwininfo -id "$1" | awk '/^  Width:/ {print $NF}')
    echo "the window is $width wide"
    [ "$width" -gt "$2" ]
}

(
    e2e_start_display 1366x768
    export QT_SCALE_FACTOR=1.5
    e2e_start_app "$1"
    e2e_wait_on_screen "$E2E_WINDOW"
    read -r left top right _ <<<"$(edges_of "$E2E_WINDOW")"
    # 172 in device-independent pixels.
    e2e_expect "the main window keeps its designed top" yes "$(near_designed 172 "$top" 1.5)"
    # Moved no further than it must: its right edge within a device-independent pixel of the
    # screen's.
    e2e_expect "the main window moves left just enough" yes \
        "$([ "$right" -ge 1365 ] && [ "$left" -lt 658 ] && echo yes || echo "no: $left..$right")"

    # The gradient dialog from the context menu, its start colour's "..." with Space, the colour
    # dialog's custom part with Space on its button: from the marked swatch, Tab goes to the
    # custom colours, then to the button.
    xdotool key Tab
    xdotool type --delay 50 abc
    xdotool key shift+F10
    e2e_wait_popup "$E2E_APP_PID"
    xdotool key --delay 100 Down Down Down Return
    e2e_wait_focused "그라데이션"
    gradient=$(xdotool getwindowfocus)
    e2e_wait_on_screen "$gradient"
    xdotool key Tab space
    e2e_wait_window "$E2E_APP_PID" "색"
    colour=$E2E_FOUND_WINDOW
    e2e_wait_focused "색"
    e2e_wait_on_screen "$colour"
    narrow=$(xwininfo -id "$colour" | awk '/^  Width:/ {print $NF}')
    xdotool key Tab Tab space
    e2e_wait_until "the colour dialog to grow by its custom part" wider_than "$colour" "$narrow"
    e2e_wait_on_screen "$colour"
    echo "ok: the grown colour dialog lies within the screen"
    xdotool key Escape
    e2e_wait_closed "$colour"
    e2e_wait_focused "그라데이션"
    xdotool key Escape
    e2e_wait_closed "$gradient"
    e2e_close_app
)

# Prints the window's height; fails until it is taller than HEIGHT.
taller_than() {
    local height
    height=$(xwininfo -id "$1" | awk '/^  Height:/ {print $NF}')
    echo "the window is $height tall"
    [ "$height" -gt "$2" ]
}

(
    # The smallest screen: 683x384 device-independent pixels.
    e2e_start_display 1366x768
    export QT_SCALE_FACTOR=2
    e2e_start_app "$1"
    e2e_wait_on_screen "$E2E_WINDOW"
    xdotool key Tab
    xdotool type --delay 50 abc
    xdotool key shift+F10
    e2e_wait_popup "$E2E_APP_PID"
    xdotool key --delay 100 Down Down Down Return
    e2e_wait_focused "그라데이션"
    gradient=$(xdotool getwindowfocus)
    e2e_wait_on_screen "$gradient"
    two=$(xwininfo -id "$gradient" | awk '/^  Height:/ {print $NF}')
    # Six stops more, each with the "+" of the one before, which moves the focus to the new one;
    # then the last one's "...": the colour dialog shows once the keys before have been taken.
    for _ in 1 2 3 4 5 6; do
        xdotool key --delay 50 Tab Tab space
    done
    xdotool key Tab space
    e2e_wait_focused "색"
    colour=$(xdotool getwindowfocus)
    narrow=$(xwininfo -id "$colour" | awk '/^  Width:/ {print $NF}')
    xdotool key Tab Tab space
    e2e_wait_until "the colour dialog to grow by its custom part" wider_than "$colour" "$narrow"
    e2e_wait_on_screen "$colour"
    echo "ok: the grown colour dialog lies within the screen"
    e2e_close_focused "그라데이션" xdotool key Escape
    e2e_wait_until "the gradient dialog to grow by its rows" taller_than "$gradient" "$two"
    e2e_wait_on_screen "$gradient"
    echo "ok: the gradient dialog of eight colours lies within the screen"
    e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key Escape

    # The line kept under a name, and the kept lines' dialog. Up from the top reaches the last
    # item enabled: "줄 보관..." while no line is kept, "보관한 줄..." after.
    xdotool key shift+F10
    e2e_wait_popup "$E2E_APP_PID"
    xdotool key Up Return
    e2e_wait_focused "줄 보관"
    e2e_wait_on_screen "$(xdotool getwindowfocus)"
    e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key Return
    xdotool key shift+F10
    e2e_wait_popup "$E2E_APP_PID"
    xdotool key Up Return
    e2e_wait_focused "보관한 줄"
    e2e_wait_on_screen "$(xdotool getwindowfocus)"
    echo "ok: the name's question and the kept lines' dialog lie within the screen"
    e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key Escape
    e2e_close_app
)

(
    e2e_start_display 1280x800
    e2e_start_app "$1"
    read -r left top _ <<<"$(edges_of "$E2E_WINDOW")"
    e2e_expect "the main window at its designed place" "yes yes" \
        "$(near_designed 439 "$left" 1) $(near_designed 172 "$top" 1)"
    e2e_close_app
)
