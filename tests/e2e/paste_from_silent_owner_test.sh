#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A clipboard owner that does not answer costs the real program one wait at most per paste: it
# asks for the list of formats once and, without an answer, for no data; given the list, it asks
# for one format's data once. Afterwards the program answers the keys that waited behind the
# paste. The time until then is printed; it is not a condition of the test.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_app "$1"
readonly field_x=200 field_y=11
log=$(mktemp)
peer_out=$(mktemp)
trap 'rm -f "$log" "$peer_out"; e2e_stop' EXIT

# Pastes from a peer started with the given format names, then types a letter and copies, which
# takes the clipboard back from the peer and ends it.
paste_from_peer() {
    local letter=$1 pasted cleared
    shift
    # Emptied here, not by the peer's redirection: that happens in the peer's own process, which
    # may start after the wait below has read the last peer's "ready".
    : >"$peer_out"
    /usr/bin/python3 "$(dirname "$0")/silent_clipboard_owner.py" "$log" "$@" >"$peer_out" &
    local peer=$!
    e2e_wait_until "the peer to take the clipboard" grep -q ready "$peer_out"
    pasted=$(date +%s.%N)
    xdotool key --clearmodifiers ctrl+v
    xdotool type "$letter"
    xdotool key --clearmodifiers ctrl+c
    timeout 60 tail --pid="$peer" -f /dev/null ||
        { echo "FAIL: the program did not answer after the paste"; exit 1; }
    cleared=$(awk '$2 == "clear" {print $1}' "$log")
    awk -v from="$pasted" -v to="$cleared" \
        'BEGIN {printf "the program answered again %.1f s after Ctrl+V\n", to - from}'
    sed 's/^/  peer: /' "$log"
}

target_requests() {
    grep -c ' request TARGETS$' "$log" || true
}
data_requests() {
    grep ' request ' "$log" | grep -vc ' request TARGETS$' || true
}

e2e_click $field_x $field_y

echo "An owner that answers nothing:"
paste_from_peer x
e2e_expect "requests for the list of formats" 1 "$(target_requests)"
e2e_expect "requests for data" 0 "$(data_requests)"
e2e_expect "the keys after the paste" "[charname:x;0 0 0]" "$(e2e_clipboard)"

echo "An owner that lists its formats and sends no data:"
paste_from_peer y text/html UTF8_STRING STRING
e2e_expect "requests for the list of formats" 1 "$(target_requests)"
e2e_expect "requests for data" 1 "$(data_requests)"
e2e_expect "the keys after the paste" "[charname:y;0 0 0]" "$(e2e_clipboard)"

e2e_close_app
