#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a real Wayland compositor (the first argument), as a native client: a paste gives what the
# compositor holds at that moment, never the program's own earlier copy once another client has
# copied since, Ctrl+V and the menu's markup paste alike. Ctrl+V takes plain text offered under
# any one of its names, text/plain;charset=utf-8, UTF8_STRING, TEXT, STRING or text/plain,
# offered alone by another client (sway, KWin: as a clipboard manager), and all of them at once.
# Each paste asks the other client for each type at most once. Without a clipboard manager
# protocol (mutter, weston, cage) the other client is wl-copy; mutter tells one data device of a
# client alone of the selection, which must be the toolkit's.
source "$(dirname "$0")/compositors.sh"
wc_isolate "$0" "$@"
readonly compositor=$1
readonly forms=("text/plain;charset=utf-8" UTF8_STRING TEXT STRING text/plain)

wc_start "$compositor"
wc_start_app "$2"
wc_key Tab

# The other client's text arrives in the field: the copy that follows the paste holds it.
paste_from() {
    local text=$1 lines repeated
    shift
    wc_offer_only "$text" "$@"
    lines=$(wc_count "")
    wc_key ctrl+v
    wc_key ctrl+c
    e2e_wait_until "the text pasted from an offer as $*, copied" wc_clipboard_is \
        "[charname:$text;0 0 0]"
    repeated=$(tail -n +"$lines" "$WC_RUN/app.log" |
        grep -ao 'wl_data_offer@[0-9]*\.receive("[^"]*"' | sort | uniq -d)
    e2e_expect "the paste of an offer as $* asks for each type once" "" "$repeated"
}

# Offers as exactly the types given, as a clipboard manager makes them.
if [ "$compositor" = sway ] || [ "$compositor" = kwin ]; then
    for i in "${!forms[@]}"; do
        paste_from "form$i" "${forms[$i]}"
    done
    paste_from "안녕" "text/plain;charset=utf-8"
    # What GNOME offers for an X11 program's text.
    paste_from "x11" "text/plain;charset=utf-8" UTF8_STRING TARGETS
    paste_from "every" "${forms[@]}"
fi

# Opens the field's context menu with the Menu key and waits until the program shows it.
open_menu() {
    local popups
    popups=$(wc_count "get_popup(")
    wc_hold Menu
    e2e_wait_until "the program's context menu" wc_counted "get_popup(" $((popups + 1))
    wc_release Menu
}

# The text of the markup on the clipboard, without its colours (pasted text takes the colour
# of the text it replaces).
clipboard_text_is() {
    local text
    text=$(wc_clipboard | wc_text_of_markup)
    [ "$text" = "$1" ] || { printf '%s' "$text"; return 1; }
}

wc_key ctrl+a
wc_type "abc"
wc_key ctrl+c
e2e_wait_until "the markup on the clipboard" clipboard_text_is "abc"
wc_copy_other "[charname:xyz;1 0 0]"
wc_wait_focused "$WC_MAIN_TITLE"
# The menu's markup paste (its fourth item) over the whole text.
wc_key ctrl+a
open_menu
for _ in 1 2 3 4; do wc_key Down; done
wc_key Return
wc_key ctrl+a
wc_key ctrl+c
e2e_wait_until "the other client's markup pasted, copied" wc_clipboard_is "[charname:xyz;1 0 0]"
echo "ok: the markup paste gives the other client's markup, not the program's own copy"
wc_copy_other "plain"
wc_wait_focused "$WC_MAIN_TITLE"
wc_key ctrl+a
wc_key ctrl+v
wc_key ctrl+c
e2e_wait_until "the other client's text pasted, copied" clipboard_text_is "plain"
echo "ok: Ctrl+V gives the other client's text, not the program's own copy"
