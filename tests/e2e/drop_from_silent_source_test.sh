#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A drag source that never hands over its data costs the real program one wait at most per drop:
# it asks for the dropped data once. Afterwards the program answers the keys that waited behind
# the drop. The time until the drop is finished is printed; it is not a condition of the test.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_app "$1"
readonly field_x=200 field_y=11
log=$(mktemp)
source_out=$(mktemp)
trap 'rm -f "$log" "$source_out"; e2e_stop' EXIT

e2e_click $field_x $field_y
origin=$(e2e_window_origin)
dropped_at=$(date +%s.%N)
/usr/bin/python3 "$(dirname "$0")/silent_drag_source.py" "$log" "$E2E_WINDOW" \
    $(( ${origin% *} + field_x )) $(( ${origin#* } + field_y )) \
    text/html text/plain UTF8_STRING >"$source_out" &
drag=$!
e2e_wait_until "the program to take the drag" grep -q dropped "$source_out"
xdotool type "z"
# The copy comes once the program answers again; the drag source ends when the drop is finished.
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_wait_exit "$drag"
finished=$(awk '$2 == "finished" {print $1}' "$log")
[ -n "$finished" ] && awk -v from="$dropped_at" -v to="$finished" \
    'BEGIN {printf "the drop was finished %.1f s after it began\n", to - from}'
sed 's/^/  source: /' "$log"

e2e_expect "the drop was finished" 1 "$(grep -c ' finished$' "$log" || true)"
e2e_expect "requests for the data" 1 "$(grep -c ' request ' "$log" || true)"
e2e_expect "the keys after the drop" "[charname:z;0 0 0]" "$(e2e_clipboard)"
e2e_close_app
