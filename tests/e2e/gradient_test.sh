#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The gradient command in the real program: a red line, the dialog opened from the context menu,
# Blue chosen as the end colour from the keyboard, OK; the copied markup carries one tag for each
# of the ten cells, and one undo takes the whole gradient back.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_app "$1"
# Each click lands somewhere else: xdotool's --sync waits until the pointer has moved.
readonly field_x=200 field_y=11

e2e_click $field_x $field_y
xdotool type --delay 150 "가나다라마바사아자차"
xdotool key --delay 50 ctrl+a shift+Tab
xdotool type --delay 50 r
sleep 0.2
xdotool key --clearmodifiers ctrl+c
sleep 0.3
e2e_expect "the red line" "[charname:가나다라마바사아자차;1 0 0]" "$(e2e_clipboard)"

# Copy, background colour, gradient: the third item.
e2e_click 220 $field_y 3
xdotool key --delay 100 Down Down Down Return
sleep 0.5
e2e_expect "the gradient dialog has the focus" "그라데이션" "$(xdotool getactivewindow getwindowname)"
# Tab to the end colour, choose Blue by its name, and OK.
xdotool key --delay 100 Tab Tab
xdotool type --delay 80 blu
xdotool key --delay 100 Return
sleep 0.5
xdotool key --clearmodifiers ctrl+c
sleep 0.3
e2e_expect "one tag for each channel step" \
    "[charname:가;1 0 0][charname:나;0.89 0 0.11][charname:다;0.78 0 0.22][charname:라;0.67 0 0.33][charname:마;0.56 0 0.44][charname:바;0.44 0 0.56][charname:사;0.33 0 0.67][charname:아;0.22 0 0.78][charname:자;0.11 0 0.89][charname:차;0 0 1]" \
    "$(e2e_clipboard)"

xdotool key --clearmodifiers ctrl+z
sleep 0.2
xdotool key --clearmodifiers ctrl+c
sleep 0.3
e2e_expect "one undo takes the gradient back" "[charname:가나다라마바사아자차;1 0 0]" "$(e2e_clipboard)"

# Cancel changes nothing.
e2e_click 240 $field_y 3
xdotool key --delay 100 Down Down Down Return
sleep 0.5
xdotool key --delay 100 Tab Tab
xdotool type --delay 80 blu
xdotool key --delay 100 Escape
sleep 0.5
printf 'other' | xclip -selection clipboard -i
xdotool key --clearmodifiers ctrl+c
sleep 0.3
e2e_expect "Escape cancels the gradient" "[charname:가나다라마바사아자차;1 0 0]" "$(e2e_clipboard)"
e2e_close_app
