#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On X11, Ctrl+V takes plain text from another program that offers it under any one of its
# names alone: text/plain;charset=utf-8, UTF8_STRING, TEXT, STRING or text/plain.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_app "$1"

clipboard_is() {
    local text
    text=$(e2e_clipboard)
    [ "$text" = "$1" ] || { printf '%s' "$text"; return 1; }
}

# The clipboard's owner offers the one target (and TARGETS).
offers() {
    xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -qxF "$1"
}

e2e_click 200 11
for form in "text/plain;charset=utf-8" UTF8_STRING TEXT STRING text/plain; do
    text="from ${form//[^A-Za-z0-9]/}"
    printf '%s' "$text" | xclip -selection clipboard -t "$form" -i
    e2e_wait_until "another program's copy as $form" offers "$form"
    # The field's whole text is selected after each copy: the paste replaces it.
    xdotool key --clearmodifiers ctrl+v ctrl+c
    e2e_wait_until "the text pasted as $form, copied" clipboard_is "[charname:$text;0 0 0]"
    echo "ok: paste of $form"
done

e2e_close_app
