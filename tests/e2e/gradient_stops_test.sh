#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gradients through several stops and presets, in the real program, from the keyboard: the
# built-in rainbow over a full line of 128 syllables copies as one tag for each syllable, from
# red to fuchsia; at 6 steps as exactly 6 tags. A preset saved under a name is in the settings
# file and comes back in the next run.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_keymap_add "가"
readonly field_y=11 dialog_caption="그라데이션" name_caption="프리셋 저장"
# Each click lands somewhere else: xdotool's --sync waits until the pointer has moved.
click_x=180
click_the_field() {
    click_x=$((click_x + 10))
    e2e_click $click_x $field_y "$@"
}
line=$(printf '가%.0s' $(seq 128))

# Bytes of the markup as the chat reads it: code page 949.
cp949_bytes() {
    printf '%s' "$1" | iconv -f UTF-8 -t CP949 | wc -c
}

tags() {
    grep -o '\[charname:' <<<"$1" | wc -l
}

type_the_line() {
    click_the_field
    xdotool type --delay 20 "$line"
    e2e_copy xdotool key --clearmodifiers ctrl+c
    e2e_expect "the typed line" "[charname:$line;0 0 0]" "$(e2e_clipboard)"
}

# Opens the gradient dialog from the context menu (copy, background colour, gradient: its third
# item) over the whole line, and sets dialog to its window.
open_the_gradient() {
    click_the_field 3
    e2e_wait_popup "$E2E_APP_PID"
    xdotool key --delay 100 Down Down Down Return
    e2e_wait_focused "$dialog_caption"
    dialog=$(xdotool getwindowfocus)
}

# Closes the dialog with the keys given (Return: OK) and copies the line.
close_and_copy() {
    xdotool key "$@"
    e2e_wait_closed "$dialog"
    e2e_wait_focused "$E2E_MAIN_CAPTION"
    e2e_copy xdotool key --clearmodifiers ctrl+c
}

e2e_start_app "$1"
type_the_line

# Alt+P reaches the presets; the rainbow is the first.
open_the_gradient
xdotool key --delay 100 alt+p Down
close_and_copy Return
markup=$(e2e_clipboard)
e2e_expect "the rainbow at the most steps: one tag for each syllable" 128 "$(tags "$markup")"
e2e_expect "the rainbow's bytes" 2784 "$(cp949_bytes "$markup")"
e2e_expect "the rainbow starts red" "[charname:가;1 0 0]" "${markup%%]*}]"
e2e_expect "the rainbow ends fuchsia" "[charname:가;1 0 1]" "[${markup##*[}"

# Six steps: each colour of the rainbow once. Saved as a preset of the user's on the way.
open_the_gradient
xdotool key --delay 100 alt+p Down alt+t ctrl+a 6 alt+v
e2e_wait_focused "$name_caption"
xdotool type --delay 50 "six"
e2e_close_focused "$dialog_caption" xdotool key Return
close_and_copy Return
e2e_expect "the rainbow at 6 steps: 6 tags" 6 "$(tags "$(e2e_clipboard)")"
e2e_close_app
settings_file="$XDG_CONFIG_HOME/chatcolor/settings.conf"
if ! grep -q 'six' "$settings_file"; then
    echo "FAIL: the saved preset is not in $settings_file"
    cat "$settings_file" 2>&1
    exit 1
fi
echo "ok: the preset is in the settings file"

# The next run offers the preset, the last of the list, with its steps.
e2e_start_app "$1"
type_the_line
open_the_gradient
xdotool key --delay 100 alt+p End
close_and_copy Return
e2e_expect "the saved preset in the next run: 6 tags" 6 "$(tags "$(e2e_clipboard)")"
e2e_close_app
