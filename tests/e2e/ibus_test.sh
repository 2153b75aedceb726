#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real ibus with ibus-hangul (dubeolsik): 안녕 copied while 녕 is still composing, by the copy
# button and by Ctrl+C; ibus commits the dropped composition once more a moment later, which
# must delete nothing.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_ibus
e2e_start_app "$1"
readonly field_x=200 field_y=11 copy_x=492 copy_y=11 help_x=515 help_y=11

# The clicks on the buttons bypass the input method: e2e_im_type waits until it has answered
# every key typed before. ibus answers the program's reset, which the copy sends, after its
# late commit: e2e_wait_im_idle waits for that.
e2e_click $field_x $field_y
e2e_im_type dkssud
e2e_copy e2e_click $copy_x $copy_y
e2e_expect "copy button while composing" "[charname:안녕;0 0 0]" "$(e2e_clipboard)"
e2e_wait_im_idle
e2e_copy e2e_click $copy_x $copy_y
e2e_expect "copy button again" "[charname:안녕;0 0 0]" "$(e2e_clipboard)"

xdotool key --delay 50 End
e2e_im_type rk
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "Ctrl+C while composing" "[charname:안녕가;0 0 0]" "$(e2e_clipboard)"
e2e_wait_im_idle
e2e_copy e2e_click $copy_x $copy_y
e2e_expect "copy button after it" "[charname:안녕가;0 0 0]" "$(e2e_clipboard)"

# The help box opened while composing: the syllable is committed once, into the field.
xdotool key --delay 50 End
e2e_im_type sk
e2e_click $help_x $help_y
e2e_wait_window "$E2E_APP_PID" "Information"
box=$E2E_FOUND_WINDOW
e2e_wait_focused "Information"
xdotool key Return
e2e_wait_closed "$box"
e2e_wait_focused "$E2E_MAIN_CAPTION"
e2e_wait_im_idle
e2e_copy e2e_click $copy_x $copy_y
e2e_expect "help box while composing" "[charname:안녕가나;0 0 0]" "$(e2e_clipboard)"

e2e_close_app
