#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The markup paste in the real program: markup another program put on the X clipboard becomes
# coloured text in the field and copies back as the same markup; text that is not markup gives a
# message captioned with the program's title and leaves the field as it was. While the field is
# empty the gradient's item is disabled, and the menu's keys pass over it.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_app "$1"
# Each click lands somewhere else: xdotool's --sync waits until the pointer has moved.
readonly field_x=200 field_y=11
readonly caption=$(basename "$1")
readonly markup="[charname:안녕;1 0 0][charname: a;b];0 0 1][charname:c;0.5 0.75 0]"

# Pastes markup from the context menu, reaching the item with the given keys, and waits until
# the paste has read the other program's text.
paste_markup() {
    e2e_click "$1" $field_y 3
    e2e_wait_popup "$E2E_APP_PID"
    shift
    xdotool key --delay 100 "$@" Return
    e2e_wait_pasted
}

e2e_offer_clipboard "$markup"$'\n'
e2e_click $field_x $field_y
# Copy, background colour, paste markup: the third item that is enabled in an empty field.
paste_markup 220 Down Down Down
# Another program's text first (e2e_copy), so that only the copy command can put the markup back.
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "pasted markup copies back as it was" "$markup" "$(e2e_clipboard)"

e2e_offer_clipboard 'not markup'
# The field holds text now: copy, background colour, gradient, paste markup.
paste_markup 240 Down Down Down Down
e2e_wait_focused "$caption"
echo "ok: a message captioned $caption says it is not markup"
e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key Return
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "the field is as it was" "$markup" "$(e2e_clipboard)"
e2e_close_app
