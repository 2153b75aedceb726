#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real ibus with ibus-hangul (dubeolsik): 안녕 copied while 녕 is still composing, by the copy
# button and by Ctrl+C; ibus commits the dropped composition once more a moment later, which
# must delete nothing.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_ibus
e2e_start_app "$1"
readonly field_x=200 field_y=11 copy_x=492 copy_y=11

e2e_click $field_x $field_y
xdotool type --delay 100 dkssud
sleep 0.3
e2e_click $copy_x $copy_y
e2e_expect "copy button while composing" "[charname:안녕;0 0 0]" "$(e2e_clipboard)"
sleep 0.5
printf 'other' | xclip -selection clipboard -i
e2e_click $copy_x $copy_y
e2e_expect "copy button again" "[charname:안녕;0 0 0]" "$(e2e_clipboard)"

xdotool key --delay 50 End
xdotool type --delay 100 rk
sleep 0.3
xdotool key --clearmodifiers ctrl+c
sleep 0.5
e2e_expect "Ctrl+C while composing" "[charname:안녕가;0 0 0]" "$(e2e_clipboard)"
printf 'other' | xclip -selection clipboard -i
e2e_click $copy_x $copy_y
e2e_expect "copy button after it" "[charname:안녕가;0 0 0]" "$(e2e_clipboard)"

# The help box opened while composing: the syllable is committed once, into the field.
xdotool key --delay 50 End
xdotool type --delay 100 sk
sleep 0.3
e2e_click 515 11
sleep 0.5
xdotool key Return
sleep 0.5
e2e_click $copy_x $copy_y
e2e_expect "help box while composing" "[charname:안녕가나;0 0 0]" "$(e2e_clipboard)"

e2e_close_app
