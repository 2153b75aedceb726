#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The harness's X session is ready for a test's keys: the first key a test sends reaches the
# window manager's bindings, as the server tells no client that the keyboard changed when it
# arrives (a window manager lets go of its bindings while it takes such a change in).
source "$(dirname "$0")/xsession.sh"
e2e_start_display
coproc watch { /usr/bin/python3 "$(dirname "$0")/keyboard_changes.py"; }
read -r -t "$E2E_WAIT_SECONDS" ready <&"${watch[0]}" || true
e2e_expect "the listener is connected" ready "${ready:-}"
xdotool key shift
echo count >&"${watch[1]}"
read -r -t "$E2E_WAIT_SECONDS" changes <&"${watch[0]}" || true
e2e_expect "keyboard changes told when the test's first key arrives" 0 "${changes:-none}"
