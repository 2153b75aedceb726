#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The gradient command in the real program: a red line, the dialog opened from the context menu,
# Blue chosen as the end colour from the keyboard, OK; the copied markup carries one tag for each
# of the ten cells, and one undo takes the whole gradient back.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_keymap_add "가나다라마바사아자차"
e2e_start_app "$1"
# Each click lands somewhere else: xdotool's --sync waits until the pointer has moved.
readonly field_x=200 field_y=11 dialog_caption="그라데이션"

# Opens the gradient dialog from the context menu (copy, background colour, gradient: the third
# item) and chooses Blue as its end colour; sets dialog to the dialog's window.
choose_blue_in_the_dialog() {
    e2e_click "$1" $field_y 3
    e2e_wait_popup "$E2E_APP_PID"
    xdotool key --delay 100 Down Down Down Return
    e2e_wait_focused "$dialog_caption"
    dialog=$(xdotool getwindowfocus)
    # Alt+E to the end colour and choose Blue, the fourth entry from the end of the standard
    # colours. By arrows, not by its name: the box starts its prefix afresh after a pause of half
    # a second between two characters, measured when it handles them, so a stalled program could
    # split a name typed however fast.
    xdotool key --delay 100 alt+e End Up Up Up
}

e2e_click $field_x $field_y
xdotool type --delay 150 "가나다라마바사아자차"
xdotool key --delay 50 ctrl+a shift+Tab
xdotool type --delay 50 r
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "the red line" "[charname:가나다라마바사아자차;1 0 0]" "$(e2e_clipboard)"

choose_blue_in_the_dialog 220
e2e_expect "the gradient dialog has the focus" "$dialog_caption" \
    "$(xdotool getwindowfocus getwindowname)"
xdotool key Return
e2e_wait_closed "$dialog"
e2e_wait_focused "$E2E_MAIN_CAPTION"
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "one tag for each channel step" \
    "[charname:가;1 0 0][charname:나;0.89 0 0.11][charname:다;0.78 0 0.22][charname:라;0.67 0 0.33][charname:마;0.56 0 0.44][charname:바;0.44 0 0.56][charname:사;0.33 0 0.67][charname:아;0.22 0 0.78][charname:자;0.11 0 0.89][charname:차;0 0 1]" \
    "$(e2e_clipboard)"

xdotool key --clearmodifiers ctrl+z
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "one undo takes the gradient back" "[charname:가나다라마바사아자차;1 0 0]" "$(e2e_clipboard)"

# Cancel changes nothing.
choose_blue_in_the_dialog 240
xdotool key Escape
e2e_wait_closed "$dialog"
e2e_wait_focused "$E2E_MAIN_CAPTION"
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "Escape cancels the gradient" "[charname:가나다라마바사아자차;1 0 0]" "$(e2e_clipboard)"
e2e_close_app
