#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard's context menu requests of a Linux desktop, the Menu key and Shift+F10, open the
# real program's context menu at the field's top-left corner, and the menu works from there.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_app "$1"
readonly field_left=145 field_x=200 field_y=11

# Prints the top-left corner of the open context menu as "X Y", or nothing.
menu_corner() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" --class chatcolor 2>/dev/null); do
        [ "$window" = "$E2E_WINDOW" ] && continue
        xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'
        return
    done
}

e2e_click $field_x $field_y
xdotool type --delay 100 "abc"
origin=$(e2e_window_origin)
expected="$(( ${origin% *} + field_left )) ${origin#* }"

for keys in shift+F10 Menu; do
    printf 'other' | xclip -selection clipboard -i
    xdotool key --clearmodifiers "$keys"
    corner=
    for _ in $(seq 50); do
        corner=$(menu_corner)
        [ -n "$corner" ] && break
        sleep 0.1
    done
    e2e_expect "$keys opens the menu at the field's top-left corner" "$expected" "$corner"
    xdotool key Down Return
    sleep 0.3
    e2e_expect "$keys: the menu's copy item runs" "[charname:abc;0 0 0]" "$(e2e_clipboard)"
done

e2e_close_app
