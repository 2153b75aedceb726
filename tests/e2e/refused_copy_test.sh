#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A copy the X server refuses is reported, changes no program's clipboard, the program's own paste
# included, and leaves the caret where the user had it. Another X client makes the refusal certain
# (take_clipboard_over_copy.py).
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_app "$1"
readonly caption=$(basename "$1")

e2e_click 200 11
xdotool type --delay 150 "abc"
coproc OTHER { /usr/bin/python3 "$(dirname "$0")/take_clipboard_over_copy.py" other; }
read -r -t 20 ready <&"${OTHER[0]}" || true
e2e_expect "other client took the clipboard over the copy" "ready" "${ready:-}"

# xdotool's name search also matches the icon name, which the main window has as the caption.
box=
for _ in $(seq 100); do
    for window in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" --name "^$caption\$"); do
        [ "$(xdotool getwindowname "$window")" = "$caption" ] && box=$window
    done
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || { echo "FAIL: no message box captioned $caption"; exit 1; }
echo "ok: message box shown"
e2e_expect "clipboard after the refused copy" "other" "$(e2e_clipboard)"

xdotool windowactivate --sync "$box" key Return
sleep 0.3
# The caret is where typing left it: the paste lands at the end.
xdotool key --clearmodifiers ctrl+v
sleep 0.2
xdotool key --clearmodifiers ctrl+c
for _ in $(seq 100); do
    [ "$(e2e_clipboard)" != other ] && break
    sleep 0.1
done
e2e_expect "text after pasting what the other program offers" "abcother" \
    "$(e2e_clipboard | sed -E 's/\[charname:([^;]*);[^]]*\]/\1/g')"

e2e_close_app
