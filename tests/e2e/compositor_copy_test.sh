#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a real Wayland compositor (sway, kwin, mutter, weston, cage: the first argument), as a native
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

# What each compositor does with the late copies, as measured: KWin checks no serials, and the
# others no focus but mutter, which refuses a copy from a client without the focus. The program
# reports each as the compositor decided. KWin refuses a copy after the focus left, but at times
# shows it to clipboard managers as taken first and puts the other client's selection back a
# moment later: the program, which asks as a clipboard manager there, then reports nothing
# ("either").
declare -A stale_serial=([sway]=refuses [kwin]=takes [mutter]=refuses [weston]=refuses
    [cage]=refuses)
declare -A focus_gone=([sway]=takes [kwin]=refuses [mutter]=refuses [weston]=takes [cage]=takes)
declare -A focus_gone_report=([sway]=takes [kwin]=either [mutter]=refuses [weston]=takes
    [cage]=takes)

wc_start "$compositor"
wc_start_app "$2"

wc_key Tab
wc_type "abc"
wc_key ctrl+c
e2e_wait_until "the markup on the clipboard" wc_clipboard_is "[charname:abc;0 0 0]"
echo "ok: Ctrl+C in the field reaches the other clients"

# The caret at the end, after the text the field holds.
wc_key End

# What the program reported of its late copy, once it has handled it: its message, or nothing.
copy_outcome() {
    e2e_wait_until "the program's report of its copy" wc_copy_verdict "$caption"
    wc_copy_verdict "$caption"
}

# Checks that the program goes on as its report says. After a refusal: the message has the
# keyboard, every client's clipboard holds what the other client copied (`other`), and once the
# message is closed the program's own paste gives that at the caret, where the user left it, at
# the end of `text`; the refused copy is never pasted. Else the next key reaches the field, and
# the next copy holds it.
expect_program_goes_on() {
    local outcome=$1 other=$2 text=$3
    if [ "$outcome" = refuses ]; then
        wc_wait_focused "$caption"
        e2e_expect "clipboard after the refused copy" "$other" "$(wc_clipboard)"
        wc_key Return
        wc_wait_focused "$WC_MAIN_TITLE"
        wc_key ctrl+v
        wc_key ctrl+c
        e2e_wait_until "the pasted text copied" wc_clipboard_is "[charname:${text}${other};0 0 0]"
        echo "ok: the program's own paste gives \"${text}${other}\""
    else
        wc_wait_focused "$WC_MAIN_TITLE"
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
outcome=$(copy_outcome)
echo "the program's report of the copy with a stale serial: $WC_NAME $outcome it"
e2e_expect "$WC_NAME ${stale_serial[$compositor]} the copy with a stale serial" \
    "${stale_serial[$compositor]}" "$outcome"
expect_program_goes_on "$outcome" "other" "abc"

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
outcome=$(copy_outcome)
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
# The other window goes, and the keyboard comes back to the program.
e2e_end_processes "$WC_OTHER_PID"
if [ "$outcome" = refuses ]; then
    expect_program_goes_on refuses "$before" "abc"
else
    expect_program_goes_on takes "" "abc"
fi
