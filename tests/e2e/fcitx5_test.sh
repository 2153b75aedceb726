#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real fcitx5 with fcitx5-hangul (dubeolsik): the commands while a syllable is still
# composing, compositions over a selection, and the colour box with the Hangul mode on.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_fcitx5
e2e_start_app "$1"
readonly field_x=200 field_y=11 copy_x=492 copy_y=11

hangul() { fcitx5-remote -o; sleep 0.2; }
latin() { fcitx5-remote -c; sleep 0.2; }
compose() { xdotool type --delay 100 "$1"; sleep 0.3; }
empty_field() { xdotool key --delay 50 ctrl+a BackSpace; sleep 0.2; }

# 안녕 with 녕 still composing: the copy button takes it in, and nothing the input method
# sends afterwards deletes any of it.
e2e_click $field_x $field_y
hangul
compose dkssud
e2e_click $copy_x $copy_y
e2e_expect "copy button while composing" "[charname:안녕;0 0 0]" "$(e2e_clipboard)"
printf 'other' | xclip -selection clipboard -i
e2e_click $copy_x $copy_y
e2e_expect "copy button again" "[charname:안녕;0 0 0]" "$(e2e_clipboard)"
printf 'other' | xclip -selection clipboard -i
xdotool key --clearmodifiers ctrl+c
sleep 0.3
e2e_expect "Ctrl+C after it" "[charname:안녕;0 0 0]" "$(e2e_clipboard)"

# Ctrl+C while composing.
empty_field
compose dkssud
xdotool key --clearmodifiers ctrl+c
sleep 0.3
e2e_expect "Ctrl+C while composing" "[charname:안녕;0 0 0]" "$(e2e_clipboard)"

# The context menu opened while composing: its copy item copies the syllable too.
xdotool key --delay 50 End
compose rk
e2e_click $field_x $field_y 3
xdotool key Down Return
sleep 0.3
e2e_expect "context menu while composing" "[charname:안녕가;0 0 0]" "$(e2e_clipboard)"

# abcd, bc selected, Red chosen in the colour box by typing r with the Hangul mode on, then 가
# composed over the selection.
empty_field
latin
xdotool type --delay 50 abcd
xdotool key --delay 50 Home Right shift+Right shift+Right shift+Tab
hangul
xdotool type r
sleep 0.3
compose rk
e2e_click $copy_x $copy_y
e2e_expect "composition over a selection" \
    "[charname:a;0 0 0][charname:가;1 0 0][charname:d;0 0 0]" "$(e2e_clipboard)"

# A full field: 127 syllables and ab (pasted, so in the typing colour), a selected; 나 composed
# over it does not fit, and the a stays.
empty_field
latin
printf '%s' "$(printf '가%.0s' $(seq 127))ab" | xclip -selection clipboard -i
xdotool key --clearmodifiers ctrl+v
xdotool key --delay 50 End Left shift+Left
hangul
compose sk
e2e_click $copy_x $copy_y
e2e_expect "composition over a selection in a full field" \
    "[charname:$(printf '가%.0s' $(seq 127))ab;0 0 0]" "$(e2e_clipboard)"

e2e_close_app
