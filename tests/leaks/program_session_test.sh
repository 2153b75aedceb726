#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program, built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer,
# from start to close: type Latin and Hangul text, colour part of it through the colour box, copy
# it, open and close the information message, close the window. It must end with exit code 0
# and write no sanitizer report.
source "$(dirname "$0")/../e2e/xsession.sh"

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
readonly log=$(mktemp)
readonly field_x=200 field_y=11 help_x=515 help_y=11

leaks_finish() {
    local status=$?
    e2e_stop
    if [ "$status" -ne 0 ]; then
        echo "--- the program's error output:"
        cat "$log"
    fi
    rm -f "$log"
    exit "$status"
}

e2e_start_display
trap leaks_finish EXIT
e2e_keymap_add "안녕"
e2e_start_app "$1" 2>"$log"

e2e_click $field_x $field_y
xdotool type --delay 150 "abc 안녕"
xdotool key --delay 50 shift+Left shift+Left
# Back to the colour box; typing r there chooses "Red" for the selection.
xdotool key --delay 50 shift+Tab
xdotool type --delay 50 r
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "markup on the clipboard" "[charname:abc ;0 0 0][charname:안녕;1 0 0]" "$(e2e_clipboard)"

e2e_click $help_x $help_y
e2e_wait_window "$E2E_APP_PID" Information
echo "ok: information message shown"
e2e_wait_focused Information
e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key Return
echo "ok: information message closed"

e2e_close_app

if grep -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: [A-Za-z]+Sanitizer" "$log"; then
    echo "FAIL: the program wrote a sanitizer report"
    exit 1
fi
echo "ok: no sanitizer report"
# What LeakSanitizer was told to leave alone, for the record.
sed -n '/^Suppressions used:/,/^-----/p' "$log"
