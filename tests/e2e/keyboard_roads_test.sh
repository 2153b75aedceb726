#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tool buttons' commands from the keyboard alone in the real program: F1 shows the help
# message from the colour box and from the field, and the context menu's last item adds a colour
# from the colour dialog to the colour box, as the colour button does.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_app "$1"

active_window_is() {
    [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$1" ]
}
# The window that was active is no longer shown, and the main window is active again.
closed() {
    ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable &&
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$E2E_WINDOW" ]
}
# A window of the program other than the main window is shown: its context menu.
menu_shown() {
    xdotool search --onlyvisible --pid "$E2E_APP_PID" --class chatcolor 2>/dev/null |
        grep -vqx "$E2E_WINDOW"
}
clipboard_is() {
    [ "$(e2e_clipboard)" = "$1" ]
}

# At start the focus is in the colour box.
xdotool key F1
e2e_wait_until "the help message after F1 in the colour box" active_window_is Information
echo "ok: F1 in the colour box shows the help message"
box=$(xdotool getactivewindow)
xdotool key Escape
e2e_wait_until "the help message to close" closed "$box"

xdotool key Tab
xdotool type --delay 50 abc
xdotool key F1
e2e_wait_until "the help message after F1 in the field" active_window_is Information
echo "ok: F1 in the field shows the help message"
box=$(xdotool getactivewindow)
xdotool key Return
e2e_wait_until "the help message to close" closed "$box"
# The focus is back in the field, and F1 typed nothing there.
xdotool type --delay 50 d

xdotool key shift+F10
e2e_wait_until "the context menu after Shift+F10" menu_shown
xdotool key Up Return
e2e_wait_until "the colour dialog from the menu's last item" active_window_is "색"
echo "ok: the menu's last item opens the colour dialog"
# The keyboard starts on the marked swatch, Black; Home goes to the first, 255,128,128.
dialog=$(xdotool getactivewindow)
xdotool key Home Return
e2e_wait_until "the colour dialog to close" closed "$dialog"
# The colour box holds the new colour, selected but not yet applied: Backspace there applies it
# and sends the focus back to the field.
xdotool key shift+Tab BackSpace
xdotool type --delay 50 e
xdotool key --clearmodifiers ctrl+c
e2e_wait_until "the markup with the added colour" clipboard_is \
    "[charname:abcd;0 0 0][charname:e;1 0.5 0.5]"
echo "ok: the added colour reaches the box and, chosen there, the text"
e2e_close_app
