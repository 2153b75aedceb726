#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real fcitx5 with fcitx5-hangul (dubeolsik): the commands while a syllable is still
# composing, compositions over a selection, and the colour box with the Hangul mode on.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_fcitx5
e2e_start_app "$1"
readonly field_x=200 field_y=11 copy_x=492 copy_y=11

# Prints fcitx5's state for the focused input context; fails unless it is the given one (1 for
# the keyboard layout, 2 for Hangul) after asking for it with the given option of fcitx5-remote.
# fcitx5 switches the context that has the focus, which it learns from the program a moment
# after the program's window or field takes it; asking again until then does no harm.
im_mode() {
    fcitx5-remote "$2" >/dev/null 2>&1 || true
    local state
    state=$(fcitx5-remote 2>/dev/null) || true
    echo "fcitx5's state: ${state:-none}"
    [ "$state" = "$1" ]
}
hangul() { e2e_wait_until "fcitx5's Hangul mode" im_mode 2 -o; }
latin() { e2e_wait_until "fcitx5's keyboard layout" im_mode 1 -c; }
empty_field() { xdotool key --delay 50 ctrl+a BackSpace; }

# 안녕 with 녕 still composing: the copy button takes it in, and nothing the input method
# sends afterwards deletes any of it. (The click on the button bypasses the input method:
# e2e_im_type waits until it has answered every key typed before.)
e2e_click $field_x $field_y
hangul
e2e_im_type dkssud
e2e_copy e2e_click $copy_x $copy_y
e2e_expect "copy button while composing" "[charname:안녕;0 0 0]" "$(e2e_clipboard)"
e2e_wait_im_idle
e2e_copy e2e_click $copy_x $copy_y
e2e_expect "copy button again" "[charname:안녕;0 0 0]" "$(e2e_clipboard)"
# Ctrl+C passes through the input method after the keys before it.
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "Ctrl+C after it" "[charname:안녕;0 0 0]" "$(e2e_clipboard)"

# Ctrl+C while composing.
empty_field
e2e_im_type dkssud
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "Ctrl+C while composing" "[charname:안녕;0 0 0]" "$(e2e_clipboard)"

# The context menu opened while composing: its copy item copies the syllable too.
xdotool key --delay 50 End
e2e_im_type rk
e2e_click $field_x $field_y 3
e2e_wait_popup "$E2E_APP_PID"
e2e_copy xdotool key Down Return
e2e_expect "context menu while composing" "[charname:안녕가;0 0 0]" "$(e2e_clipboard)"

# abcd, bc selected, Red chosen in the colour box by typing r with the Hangul mode on, then 가
# composed over the selection. The mode changes outside the program's keys; the keys sent just
# before a switch are no letters and pass through either mode alike.
empty_field
latin
e2e_im_type abcd
xdotool key --delay 50 Home Right shift+Right shift+Right shift+Tab
hangul
xdotool type r
e2e_im_type rk
e2e_copy e2e_click $copy_x $copy_y
e2e_expect "composition over a selection" \
    "[charname:a;0 0 0][charname:가;1 0 0][charname:d;0 0 0]" "$(e2e_clipboard)"

# A full field: 127 syllables and ab (pasted, so in the typing colour), a selected; 나 composed
# over it does not fit, and the a stays.
empty_field
latin
e2e_set_clipboard "$(printf '가%.0s' $(seq 127))ab"
xdotool key --clearmodifiers ctrl+v
xdotool key --delay 50 End Left shift+Left
hangul
e2e_im_type sk
e2e_copy e2e_click $copy_x $copy_y
e2e_expect "composition over a selection in a full field" \
    "[charname:$(printf '가%.0s' $(seq 127))ab;0 0 0]" "$(e2e_clipboard)"

e2e_close_app
