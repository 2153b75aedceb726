#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a real Wayland compositor (kwin, cage: the first argument), as a native
# client: Ctrl+C puts the text as markup on the clipboard for other clients, and two late copies
# come out as the compositor decides, the program's report with them. A late copy is refused by a
# compositor that checks it: the program reports "Cannot open clipboard.", every client's
# clipboard, the program's own paste included, stays the other client's, and the caret stays
# where the user left it. A compositor that takes it leaves the copy on the clipboard and the
# program reports nothing. The two late copies:
# - a stale input serial: the program is held while Ctrl+C reaches it and another client then
#   takes the clipboard, so the copy comes with a serial the newer selection has superseded;
# - the keyboard focus gone: the program is held while Ctrl+C reaches it and another window then
#   takes the keyboard focus, so the copy comes after the focus left.
source "$(dirname "$0")/compositors.sh"
wc_isolate "$0" "$@"
readonly compositor=$1 caption=$(basename "$2")

# What each compositor does with the late copies: KWin checks no serials; cage (wlroots) checks no
# focus. Without the clipboard manager protocol a client without the focus
# is told nothing: the program reports such a copy as refused, and leaves the clipboard alone.
# KWin refuses a copy after the focus left, but at times shows it to clipboard managers as taken
# first and puts the other client's selection back a moment later: the program, which asks as a
# clipboard manager there, then reports nothing ("either").
declare -A stale_serial=([kwin]=takes [cage]=refuses)
declare -A focus_gone=([kwin]=refuses [cage]=takes)
declare -A focus_gone_report=([kwin]=either [cage]=refuses)
# What the program's own paste gives after a refused copy: the other client's text at the caret.
declare -A own_paste=([kwin]=abcother [cage]=abcother)

wc_start "$compositor"
wc_start_app "$2"

wc_key Tab
wc_type "abc"
wc_key ctrl+c
e2e_wait_until "the markup on the clipboard" wc_clipboard_is "[charname:abc;0 0 0]"
echo "ok: Ctrl+C in the field reaches the other clients"

# The caret at the end, after the text the field holds.
wc_key End

# Checks how the late copy came out, once the program has handled it: its message, or nothing.
# `other` is what the other client had copied, `text` what the field holds.
expect_outcome() {
    local race=$1 expected=$2 other=$3 text=$4 outcome
    e2e_wait_until "the program's report of its copy" wc_copy_verdict "$caption"
    outcome=$(wc_copy_verdict "$caption")
    echo "the program's report of the copy with $race: $WC_NAME $outcome it"
    [ "$expected" = either ] || e2e_expect "$WC_NAME $expected the copy with $race" "$expected" "$outcome"
    if [ "$outcome" = refuses ]; then
        wc_wait_focused "$caption"
        e2e_expect "clipboard after the refused copy" "$other" "$(wc_clipboard)"
        wc_key Return
        wc_wait_focused "$WC_MAIN_TITLE"
        # The caret is where the user left it: the paste lands at the end. The refused copy is
        # never pasted.
        wc_key ctrl+v
        wc_key ctrl+c
        e2e_wait_until "the pasted text copied" wc_clipboard_is \
            "[charname:${own_paste[$compositor]};0 0 0]"
        echo "ok: the program's own paste gives \"${own_paste[$compositor]}\""
    else
        # The next key reaches the field, and the next copy holds it.
        wc_key End
        wc_type "x"
        wc_key ctrl+c
        e2e_wait_until "the next copy" wc_clipboard_is "[charname:${text}x;0 0 0]"
        echo "ok: no message, the field goes on"
    fi
    # The next race starts from "abc" with the caret at the end.
    wc_key Home
    wc_key shift+End
    wc_type "abc"
}

wc_sync_app
kill -STOP "$WC_APP_PID"
wc_key ctrl+c
wc_copy_other "other"
kill -CONT "$WC_APP_PID"
expect_outcome "a stale serial" "${stale_serial[$compositor]}" "other" "abc"

# Another client's copy: Qt drops its own old selection whenever it sets a new one, so after a
# refused copy the clipboard would be empty, had the program's own copy been the selection.
wc_copy_other "again"
before=again
wc_wait_focused "$WC_MAIN_TITLE"
wc_sync_app
kill -STOP "$WC_APP_PID"
wc_key ctrl+c
wc_start_other_window
kill -CONT "$WC_APP_PID"
e2e_wait_until "the program's report of its copy" wc_copy_verdict "$caption"
outcome=$(wc_copy_verdict "$caption")
echo "the program's report of the copy with the keyboard focus gone: $WC_NAME $outcome it"
[ "${focus_gone_report[$compositor]}" = either ] ||
    e2e_expect "the program's report" "${focus_gone_report[$compositor]}" "$outcome"
taken=${focus_gone[$compositor]}
[ "$taken" = either ] && taken=$outcome
if [ "$taken" = refuses ]; then
    # A moment later on KWin.
    e2e_wait_until "the clipboard to hold \"$before\" after the copy $WC_NAME refused" \
        wc_clipboard_is "$before"
    echo "ok: $WC_NAME refused the copy with the keyboard focus gone"
else
    e2e_expect "$WC_NAME took the copy with the keyboard focus gone: the clipboard" \
        "[charname:abc;0 0 0]" "$(wc_clipboard)"
fi
