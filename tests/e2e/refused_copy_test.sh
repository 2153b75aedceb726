#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A copy the X server refuses is reported, changes no program's clipboard, the program's own paste
# included, and leaves the caret where the user had it. Another X client makes the refusal certain
# (take_clipboard_over_copy.py).
source "$(dirname "$0")/xsession.sh"
e2e_start_display
# Without shared memory a paint never waits for the X server, which the grab of
# take_clipboard_over_copy.py would hold up before the program comes to the key.
export QT_XCB_NO_MITSHM=1
e2e_start_app "$1"
readonly caption=$(basename "$1")

e2e_click 200 11
xdotool type --delay 150 "abc"
coproc OTHER { /usr/bin/python3 "$(dirname "$0")/take_clipboard_over_copy.py" other "$E2E_APP_PID"; }
read -r -t 90 ready <&"${OTHER[0]}" || true
e2e_expect "other client took the clipboard over the copy" "ready" "${ready:-}"

e2e_wait_window "$E2E_APP_PID" "$caption"
box=$E2E_FOUND_WINDOW
echo "ok: message box shown"
e2e_expect "clipboard after the refused copy" "other" "$(e2e_clipboard)"

xdotool windowactivate --sync "$box"
e2e_wait_focused "$caption"
xdotool key Return
e2e_wait_closed "$box"
e2e_wait_focused "$E2E_MAIN_CAPTION"
# The caret is where typing left it: the paste lands at the end.
xdotool key --clearmodifiers ctrl+v
xdotool key --clearmodifiers ctrl+c
e2e_wait_clipboard_changed other
e2e_expect "text after pasting what the other program offers" "abcother" \
    "$(e2e_clipboard | sed -E 's/\[charname:([^;]*);[^]]*\]/\1/g')"

e2e_close_app
