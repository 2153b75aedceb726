#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Picking a colour from the screen in a real X server: beside the program, a window of bands of
# known colours, two of them one pixel wide. The colour dialog's button (Alt+K) starts the pick;
# a click, Enter or Space takes the pixel under the pointer, the arrow keys move the pointer by
# one pixel, and Escape or the right button gives up and changes nothing. The picked colour
# shows exactly in the dialog's red, green and blue boxes, and OK adds it to the colour box as
# any colour of the dialog. Also run with QT_SCALE_FACTOR=1.5, where a key still moves by one
# pixel of the screen.
source "$(dirname "$0")/xsession.sh"
e2e_start_display

# Below and to the right of where the program's windows go, at both scales: 1180-1199 dark
# blue, 1200 orange, 1201 near black, 1202-1221 near white, from y 700 to 759.
readonly bands_x=1180 bands_y=700 band_row=730
/usr/bin/python3 "$(dirname "$0")/colour_bands.py" "$bands_x" "$bands_y" 60 \
    20:123456 1:FF8000 1:010203 20:FAFBFC >"$E2E_TMP/bands.out" &
e2e_wait_until "the bands of known colours to be drawn" grep -q ready "$E2E_TMP/bands.out"

e2e_start_app "$1"
# From the colour box, where the program starts, to the field.
xdotool key Tab
xdotool type --delay 50 abc
# The context menu's "색상 추가..." (two above its end, as in keyboard_roads_test.sh).
xdotool key shift+F10
e2e_wait_popup "$E2E_APP_PID"
xdotool key Up Up Return
e2e_wait_window "$E2E_APP_PID" "색"
dialog=$E2E_FOUND_WINDOW
e2e_wait_focused "색"

# Starts the pick with the button's letter and waits until the magnifier shows: the pointer and
# the keyboard are grabbed by then. Sets magnifier to its window.
start_pick() {
    xdotool key alt+k
    e2e_wait_popup "$E2E_APP_PID"
    magnifier=$E2E_FOUND_WINDOW
}

# Waits until the pick has ended and the dialog has the keyboard again.
wait_pick_ended() {
    e2e_wait_closed "$magnifier"
    e2e_wait_focused "색"
}

# Prints the value of the dialog's box with access key LETTER, as the clipboard reads it.
box_value() {
    xdotool key "alt+$1" ctrl+a
    e2e_copy xdotool key --clearmodifiers ctrl+c
    e2e_clipboard
}

expect_colour() {
    e2e_expect "$1: red" "$2" "$(box_value r)"
    e2e_expect "$1: green" "$3" "$(box_value g)"
    e2e_expect "$1: blue" "$4" "$(box_value e)"
}

start_pick
xdotool mousemove --sync $((bands_x + 19)) "$band_row"
xdotool key Right Return
wait_pick_ended
expect_colour "Right from the dark blue's last column, then Enter" 255 128 0

start_pick
xdotool mousemove --sync $((bands_x + 22)) "$band_row"
xdotool key Left Down Up space
wait_pick_ended
expect_colour "Left from the near white's first column, down and up, then Space" 1 2 3

start_pick
xdotool mousemove --sync $((bands_x + 5)) "$band_row"
xdotool click 1
wait_pick_ended
expect_colour "a click on the dark blue" 18 52 86

# The dark blue stays through picks given up over the near white: with Escape, with the right
# button.
start_pick
xdotool mousemove --sync $((bands_x + 30)) "$band_row"
xdotool key Escape
wait_pick_ended
expect_colour "after Escape" 18 52 86
start_pick
xdotool mousemove --sync $((bands_x + 30)) "$band_row"
xdotool click 3
wait_pick_ended
expect_colour "after the right button" 18 52 86

# OK adds the colour to the colour box, selected but not applied: Backspace there applies it,
# and the next letter is typed in it (18, 52 and 86 of 255 are 7, 20 and 34 hundredths).
e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key alt+o
xdotool key shift+Tab BackSpace
xdotool type --delay 50 d
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "the picked colour reaches the text" "[charname:abc;0 0 0][charname:d;0.07 0.2 0.34]" \
    "$(e2e_clipboard)"
e2e_close_app
