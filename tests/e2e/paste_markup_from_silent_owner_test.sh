#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The markup paste ("마크업 붙여넣기") from a clipboard owner that does not answer costs the real
# program one wait at most, as Ctrl+V does: it asks for the list of formats once and, without an
# answer, for no data; given the list, it asks for one format's data once. Then it says that the
# clipboard could not be read (the message as a screen reader finds it), and the window answers
# again: the message closes with Return, and the field takes keys and copies. The time until the
# message is printed; it is not a condition of the test.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_accessibility
e2e_start_app "$1"
readonly field_x=200 field_y=11
readonly caption=$(basename "$1")
readonly unread="클립보드를 읽지 못했습니다. 클립보드에 글을 둔 프로그램이 응답하지 않습니다."
log=$(mktemp)
peer_out=$(mktemp)
trap 'rm -f "$log" "$peer_out"; e2e_stop' EXIT

target_requests() {
    grep -c ' request TARGETS$' "$log" || true
}
data_requests() {
    grep ' request ' "$log" | grep -vc ' request TARGETS$' || true
}

# Pastes markup from a peer started with the given format names and waits for the message; then
# closes it, types a letter and copies, which takes the clipboard back from the peer and ends it.
paste_markup_from_peer() {
    local letter=$1 chosen shown
    shift
    # Emptied here, not by the peer's redirection: that happens in the peer's own process, which
    # may start after the wait below has read the last peer's "ready".
    : >"$peer_out"
    /usr/bin/python3 "$(dirname "$0")/silent_clipboard_owner.py" "$log" "$@" >"$peer_out" &
    local peer=$!
    e2e_wait_until "the peer to take the clipboard" grep -q ready "$peer_out"
    e2e_click 220 $field_y 3
    e2e_wait_popup "$E2E_APP_PID"
    # Copy, background colour, gradient, paste markup.
    chosen=$(date +%s.%N)
    xdotool key --delay 100 Down Down Down Down Return
    e2e_wait_focused "$caption"
    shown=$(date +%s.%N)
    e2e_wait_accessible "$E2E_APP_PID" message "$unread"
    awk -v from="$chosen" -v to="$shown" \
        'BEGIN {printf "the message came %.1f s after the command\n", to - from}'
    e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key Return
    xdotool type "$letter"
    xdotool key --clearmodifiers ctrl+c
    e2e_wait_exit "$peer"
    sed 's/^/  peer: /' "$log"
}

e2e_click $field_x $field_y
xdotool type a

echo "An owner that answers nothing:"
paste_markup_from_peer x
e2e_expect "requests for the list of formats" 1 "$(target_requests)"
e2e_expect "requests for data" 0 "$(data_requests)"
e2e_expect "the keys after the paste" "[charname:ax;0 0 0]" "$(e2e_clipboard)"

echo "An owner that lists its formats and sends no data:"
# The copy selected the whole line: the letter takes its place.
paste_markup_from_peer y text/html UTF8_STRING STRING
e2e_expect "requests for the list of formats" 1 "$(target_requests)"
e2e_expect "requests for data" 1 "$(data_requests)"
e2e_expect "the keys after the paste" "[charname:y;0 0 0]" "$(e2e_clipboard)"

e2e_close_app
