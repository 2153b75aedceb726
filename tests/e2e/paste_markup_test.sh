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

# Another program's text first, so that only the copy command can put the field's markup there.
copy_gives() {
    printf 'other' | xclip -selection clipboard -i >/dev/null 2>&1
    xdotool key --clearmodifiers ctrl+c
    [ "$(e2e_clipboard)" = "$1" ]
}

printf '%s\n' "$markup" | xclip -selection clipboard -i
e2e_click $field_x $field_y
# Copy, background colour, paste markup: the third item that is enabled in an empty field.
e2e_click 220 $field_y 3
xdotool key --delay 100 Down Down Down Return
e2e_wait_until "the pasted markup to copy back as it was" copy_gives "$markup"
echo "ok: pasted markup copies back as it was"

printf 'not markup' | xclip -selection clipboard -i
# The field holds text now: the fourth item.
e2e_click 240 $field_y 3
xdotool key --delay 100 Down Down Down Down Return
e2e_wait_until "a message box captioned $caption" e2e_message_box "$caption"
echo "ok: a message says it is not markup"
xdotool windowactivate --sync "$(e2e_message_box "$caption")" key Return
e2e_wait_until "the message box to close" e2e_no_message_box "$caption"
e2e_wait_until "the field as it was" copy_gives "$markup"
echo "ok: the field is as it was"
e2e_close_app
