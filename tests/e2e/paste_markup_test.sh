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

printf '%s\n' "$markup" | xclip -selection clipboard -i
e2e_click $field_x $field_y
# Copy, background colour, gradient, paste markup: the fourth item.
e2e_click 220 $field_y 3
xdotool key --delay 100 Down Down Down Down Return
sleep 0.5
# Another program's text first, so that only the copy command can put the markup back.
printf 'other' | xclip -selection clipboard -i
xdotool key --clearmodifiers ctrl+c
sleep 0.3
e2e_expect "pasted markup copies back as it was" "$markup" "$(e2e_clipboard)"

printf 'not markup' | xclip -selection clipboard -i
e2e_click 240 $field_y 3
xdotool key --delay 100 Down Down Down Down Return
sleep 0.5
e2e_expect "a message says it is not markup" "Warning" "$(xdotool getactivewindow getwindowname)"
xdotool key Return
sleep 0.5
printf 'other' | xclip -selection clipboard -i
xdotool key --clearmodifiers ctrl+c
sleep 0.3
e2e_expect "the field is as it was" "$markup" "$(e2e_clipboard)"
e2e_close_app
