#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Text typed into the real program's field reaches the real clipboard as chat markup, by Ctrl+C,
# by the copy button and by the context menu, and another program reads it.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_keymap_add "안녕"
e2e_start_app "$1"
readonly field_x=200 field_y=11 copy_x=492 copy_y=11
readonly markup="[charname:안녕 abc;0 0 0]"

e2e_click $field_x $field_y
xdotool type --delay 150 "안녕 abc"
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "Ctrl+C in the field" "$markup" "$(e2e_clipboard)"

e2e_copy e2e_click $copy_x $copy_y
e2e_expect "copy button" "$markup" "$(e2e_clipboard)"

e2e_click $field_x $field_y 3
e2e_wait_popup "$E2E_APP_PID"
e2e_copy xdotool key Down Return
e2e_expect "context menu item" "$markup" "$(e2e_clipboard)"

e2e_close_app
