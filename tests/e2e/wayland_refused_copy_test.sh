#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On Wayland a copy the compositor refuses is reported and changes no client's clipboard, the
# program's own paste included. The refusal is made certain: the program is held while Ctrl+C
# reaches it and another client then takes the clipboard, so the copy arrives with an input
# serial the newer selection has superseded.
source "$(dirname "$0")/waylandsession.sh"
wl_start_compositor
wl_start_app "$1"
readonly caption=$(basename "$1")

wl_type -k Tab
wl_type "abc"
kill -STOP "$WL_APP_PID"
wl_type -M ctrl c -m ctrl
wl_copy_other "other"
kill -CONT "$WL_APP_PID"

wl_wait_focused "$caption"
echo "ok: message box shown"
grep -q "Rejecting set_selection request, serial indicates superseded" "$WL_RUN/sway.log" ||
    { echo "FAIL: the compositor did not refuse the copy"; exit 1; }
e2e_expect "clipboard after the refused copy" "other" "$(wl_clipboard)"

wl_type -k Return
wl_wait_focused "$E2E_MAIN_CAPTION"
# The caret is where typing left it: the paste lands at the end.
wl_type -M ctrl v -m ctrl
wl_type -M ctrl c -m ctrl
wl_wait_clipboard_changed other
e2e_expect "text after pasting what the other client offers" "abcother" \
    "$(wl_clipboard | sed -E 's/\[charname:([^;]*);[^]]*\]/\1/g')"

wl_close_app
