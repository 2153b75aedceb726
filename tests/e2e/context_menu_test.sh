#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard's context menu requests of a Linux desktop, the Menu key and Shift+F10, open the
# real program's context menu at the field's top-left corner, and the menu works from there.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_app "$1"
readonly field_left=145 field_x=200 field_y=11

# Prints the top-left corner of a window as "X Y".
corner() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'
}

e2e_click $field_x $field_y
xdotool type --delay 100 "abc"
origin=$(e2e_window_origin)
expected="$(( ${origin% *} + field_left )) ${origin#* }"

for keys in shift+F10 Menu; do
    xdotool key --clearmodifiers "$keys"
    e2e_wait_popup "$E2E_APP_PID"
    e2e_expect "$keys opens the menu at the field's top-left corner" "$expected" \
        "$(corner "$E2E_FOUND_WINDOW")"
    e2e_copy xdotool key Down Return
    e2e_expect "$keys: the menu's copy item runs" "[charname:abc;0 0 0]" "$(e2e_clipboard)"
done

e2e_close_app
