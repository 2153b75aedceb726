#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kept lines in the real program, across two runs: a coloured line kept from the context menu
# under a name, the program closed and started again, the line put back from the kept lines'
# dialog; the copy then writes the same bytes as the copy before keeping. Deleting it from the
# dialog asks first, and the question's access key answers it. With two copies running, a line one
# keeps is in the other's dialog.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_keymap_add "안녕"
# Each click lands somewhere else: xdotool's --sync waits until the pointer has moved.
readonly app=$1 field_x=200 field_y=11
readonly settings_file="$XDG_CONFIG_HOME/chatcolor/settings.conf"

e2e_start_app "$app"
e2e_click $field_x $field_y
xdotool type --delay 150 "안녕 abc"
xdotool key --delay 50 shift+Left shift+Left shift+Left
# Typing r in the colour box chooses "Red" for the selection.
xdotool key --delay 50 shift+Tab
xdotool type --delay 50 r
e2e_copy xdotool key --clearmodifiers ctrl+c
readonly first_copy=$(e2e_clipboard)
e2e_expect "the line copies in its colours" "[charname:안녕 ;0 0 0][charname:abc;1 0 0]" "$first_copy"

# The field holds text and nothing is kept yet: Up from the top reaches "줄 보관...", the kept
# lines' item below it being disabled.
xdotool key shift+F10
e2e_wait_popup "$E2E_APP_PID"
xdotool key Up Return
e2e_wait_focused "줄 보관"
xdotool key --delay 50 ctrl+a
xdotool type --delay 50 greeting
e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key Return
e2e_wait_until "the settings file to hold the kept line" grep -q "^name=greeting$" "$settings_file"
e2e_close_app

e2e_start_app "$app"
e2e_click $((field_x + 20)) $field_y
# The field is empty, one line is kept: Up reaches "보관한 줄...".
xdotool key shift+F10
e2e_wait_popup "$E2E_APP_PID"
xdotool key Up Return
e2e_wait_focused "보관한 줄"
# The list has the keyboard, its first line chosen; Enter puts it back.
e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key Return
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "the line put back copies as it was kept" "$first_copy" "$(e2e_clipboard)"

# Deleting it asks first; Y answers "예(&Y)", the keyboard alone.
no_kept_line() {
    ! grep -q "^name=greeting$" "$settings_file"
}
xdotool key shift+F10
e2e_wait_popup "$E2E_APP_PID"
xdotool key Up Return
e2e_wait_focused "보관한 줄"
xdotool key alt+d
e2e_wait_focused "chatcolor"
e2e_close_focused "보관한 줄" xdotool key y
e2e_wait_until "the settings file to hold no kept line" no_kept_line
e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key Escape

# Two copies at once: a line the second keeps is in the first's dialog, the first having saved
# nothing since. The first's own line is deleted: Up reaches "보관한 줄..." only when it counts
# the other's.
readonly first_pid=$E2E_APP_PID first_window=$E2E_WINDOW
e2e_start_app "$app"
e2e_click $field_x $field_y
xdotool type --delay 50 other
xdotool key shift+F10
e2e_wait_popup "$E2E_APP_PID"
xdotool key Up Return
e2e_wait_focused "줄 보관"
e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key Return
e2e_wait_until "the settings file to hold the other copy's line" grep -q "^name=other$" \
    "$settings_file"
readonly second_pid=$E2E_APP_PID second_window=$E2E_WINDOW
E2E_APP_PID=$first_pid E2E_WINDOW=$first_window
xdotool windowactivate --sync "$E2E_WINDOW"
e2e_wait_focused "$E2E_MAIN_CAPTION"
e2e_click $field_x $field_y
xdotool key shift+F10
e2e_wait_popup "$E2E_APP_PID"
xdotool key Up Return
e2e_wait_focused "보관한 줄"
e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key Return
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "the other copy's line put back" "[charname:other;0 0 0]" "$(e2e_clipboard)"
e2e_close_app
# The window manager gives the focus to the other copy, whose window then becomes the active one.
E2E_APP_PID=$second_pid E2E_WINDOW=$second_window
e2e_wait_focused "$E2E_MAIN_CAPTION"
e2e_close_app
