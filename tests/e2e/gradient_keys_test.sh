#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The gradient dialog from the keyboard alone, in the real program: Enter on the start colour's
# "..." button opens the colour dialog over the gradient dialog, which stays open; the colour
# chosen there becomes the start colour; Alt+E reaches the end colour, Alt+T the steps, where
# Enter is OK. The copied markup shows each of these steps taken.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_keymap_add "가나다"
e2e_start_app "$1"
readonly field_x=200 field_y=11 dialog_caption="그라데이션" colour_caption="색"

e2e_click $field_x $field_y
xdotool type --delay 150 "가나다"
xdotool key --delay 50 ctrl+a shift+Tab
xdotool type --delay 50 r
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "the red line" "[charname:가나다;1 0 0]" "$(e2e_clipboard)"

# Copy, background colour, gradient: the third item of the context menu.
e2e_click 220 $field_y 3
e2e_wait_popup "$E2E_APP_PID"
xdotool key --delay 100 Down Down Down Return
e2e_wait_focused "$dialog_caption"
dialog=$(xdotool getwindowfocus)

# The focus starts in the start colour's box; Tab goes on to its "..." button.
xdotool key Tab Return
e2e_wait_focused "$colour_caption"
colour_dialog=$(xdotool getwindowfocus)
if e2e_window_gone "$dialog" >/dev/null; then
    echo "FAIL: the gradient dialog closed when the colour dialog opened"
    exit 1
fi
echo "ok: Enter on \"...\" opened the colour dialog over the gradient dialog"

# The colour dialog starts on the swatch of red; the one to its right is yellow. Enter is OK.
xdotool key Right Return
e2e_wait_closed "$colour_dialog"
e2e_wait_focused "$dialog_caption"

# Blue is the fourth entry from the end of the standard colours.
xdotool key --delay 100 alt+e End Up Up Up alt+t Return
e2e_wait_closed "$dialog"
e2e_wait_focused "$E2E_MAIN_CAPTION"
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "a gradient from the picked yellow to blue" \
    "[charname:가;1 1 0][charname:나;0.5 0.5 0.5][charname:다;0 0 1]" "$(e2e_clipboard)"
e2e_close_app
