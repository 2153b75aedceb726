#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The markup paste in the real program: markup another program put on the X clipboard becomes
# coloured text in the field and copies back as the same markup; text that is not markup gives a
# message and leaves the field as it was.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_app "$1"
# Each click lands somewhere else: xdotool's --sync waits until the pointer has moved.
readonly field_x=200 field_y=11
readonly markup="[charname:안녕;1 0 0][charname: a;b];0 0 1][charname:c;0.5 0.75 0]"

# Pastes markup from the context menu (copy, background colour, gradient, paste markup: the
# fourth item) and waits until the paste has read the other program's text.
paste_markup() {
    e2e_click "$1" $field_y 3
    e2e_wait_popup "$E2E_APP_PID"
    xdotool key --delay 100 Down Down Down Down Return
    e2e_wait_pasted
}

e2e_offer_clipboard "$markup"$'\n'
e2e_click $field_x $field_y
paste_markup 220
# Another program's text first (e2e_copy), so that only the copy command can put the markup back.
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "pasted markup copies back as it was" "$markup" "$(e2e_clipboard)"

e2e_offer_clipboard 'not markup'
paste_markup 240
e2e_wait_focused "Warning"
e2e_expect "a message says it is not markup" "Warning" "$(xdotool getwindowfocus getwindowname)"
box=$(xdotool getwindowfocus)
xdotool key Return
e2e_wait_closed "$box"
e2e_wait_focused "$E2E_MAIN_CAPTION"
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "the field is as it was" "$markup" "$(e2e_clipboard)"
e2e_close_app
