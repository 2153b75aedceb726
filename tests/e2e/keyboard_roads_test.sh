#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tool buttons' commands from the keyboard alone in the real program: F1 shows the help
# message from the colour box and from the field, and the context menu's colour item adds a colour
# from the colour dialog to the colour box, as the colour button does.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_app "$1"

# At start the focus is in the colour box.
xdotool key F1
e2e_wait_window "$E2E_APP_PID" Information
box=$E2E_FOUND_WINDOW
e2e_wait_focused Information
echo "ok: F1 in the colour box shows the help message"
xdotool key Escape
e2e_wait_closed "$box"
e2e_wait_focused "$E2E_MAIN_CAPTION"

xdotool key Tab
xdotool type --delay 50 abc
xdotool key F1
e2e_wait_window "$E2E_APP_PID" Information
box=$E2E_FOUND_WINDOW
e2e_wait_focused Information
echo "ok: F1 in the field shows the help message"
xdotool key Return
e2e_wait_closed "$box"
e2e_wait_focused "$E2E_MAIN_CAPTION"
# The focus is back in the field, and F1 typed nothing there.
xdotool type --delay 50 d

xdotool key shift+F10
e2e_wait_popup "$E2E_APP_PID"
# Up reaches "줄 보관..." (the kept lines' item below it is disabled while none are kept), Up
# again the colour item.
xdotool key Up Up Return
e2e_wait_window "$E2E_APP_PID" "색"
dialog=$E2E_FOUND_WINDOW
e2e_wait_focused "색"
echo "ok: the menu's colour item opens the colour dialog"
# The keyboard starts on the marked swatch, Black; Home goes to the first, 255,128,128.
xdotool key Home Return
e2e_wait_closed "$dialog"
e2e_wait_focused "$E2E_MAIN_CAPTION"
# The colour box holds the new colour, selected but not yet applied: Backspace there applies it
# and sends the focus back to the field.
xdotool key shift+Tab BackSpace
xdotool type --delay 50 e
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "the added colour reaches the box and, chosen there, the text" \
    "[charname:abcd;0 0 0][charname:e;1 0.5 0.5]" "$(e2e_clipboard)"
e2e_close_app
