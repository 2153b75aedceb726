#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a real Wayland compositor (the first argument), as a native client: Ctrl+V takes plain text
# offered under any one of its names, text/plain;charset=utf-8, UTF8_STRING, TEXT, STRING or
# text/plain, offered alone by another client (sway, KWin: as a clipboard manager), and all of
# them at once. Each paste asks the other client for each type at most once. On mutter, which has
# no clipboard manager protocol, the text another client (wl-copy) copies: mutter tells one data
# device of a client alone of the selection, which must be the toolkit's.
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

if [ "$compositor" = mutter ]; then
    wc_type "abc"
    wc_copy_other "other"
    wc_wait_focused "$WC_MAIN_TITLE"
    wc_key ctrl+v
    wc_key ctrl+c
    e2e_wait_until "the other client's text pasted, copied" wc_clipboard_is \
        "[charname:abcother;0 0 0]"
    echo "ok: the paste of another client's copy"
    exit 0
fi

for i in "${!forms[@]}"; do
    paste_from "form$i" "${forms[$i]}"
done
paste_from "안녕" "text/plain;charset=utf-8"
# What GNOME offers for an X11 program's text.
paste_from "x11" "text/plain;charset=utf-8" UTF8_STRING TARGETS
paste_from "every" "${forms[@]}"
