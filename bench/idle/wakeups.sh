#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How often the program wakes while it is idle as a native client of a Wayland compositor:
#
#   bench/idle/wakeups.sh COMPOSITOR PROGRAM [SECONDS]
#
# COMPOSITOR is one of those of tests/e2e/compositors.sh (sway, kwin, mutter, weston, cage; kwin
# wants CHATCOLOR_FAKE_KEYBOARD as its tests do). The program starts, copies once (its clipboard
# check is then made), and another window takes the keyboard focus, so that no caret blinks in
# it; after a few seconds to settle, the voluntary context switches of all its threads
# (/proc/PID/task/*/status) are counted over SECONDS (60). An idle program should not wake at
# all. Prints one line with the count.
source "$(dirname "$0")/../../tests/e2e/compositors.sh"
wc_isolate "$0" "$@"
readonly compositor=$1 program=$2 seconds=${3:-60}

wc_start "$compositor"
wc_start_app "$program"
wc_key Tab
wc_type "abc"
wc_key ctrl+c
e2e_wait_until "the markup on the clipboard" wc_clipboard_is "[charname:abc;0 0 0]"
wc_start_other_window
sleep 5

switches() {
    local total=0 status count
    for status in /proc/"$WC_APP_PID"/task/*/status; do
        count=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$status")
        total=$((total + count))
    done
    echo "$total"
}

before=$(switches)
sleep "$seconds"
after=$(switches)
echo "$compositor: $((after - before)) wakeups (voluntary context switches) in $seconds s idle"
