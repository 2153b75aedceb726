#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A settings file the program cannot use never stops it: random bytes, a file cut short, a folder
# in the file's place, a file it may not read. Each time the program starts, reads no kept line
# (the kept lines' item is disabled), types and copies, and offers the built-in presets; keeping a line then replaces a damaged
# file and keeps the damaged one aside as settings.conf.corrupt, and a file it cannot read or
# replace is told in a message box and left as it is.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
readonly app=$1 field_y=11 caption=$(basename "$1")
# Each click lands somewhere else: xdotool's --sync waits until the pointer has moved.
field_x=200
readonly folder="$XDG_CONFIG_HOME/chatcolor"
readonly file="$folder/settings.conf"
readonly valid=$'chatcolor-settings 1\n\n[line]\nname=greeting\nmarkup=[charname:abc;1 0 0]\n\n[end]\n'

# Opens the context menu and chooses its last enabled item.
choose_last_item() {
    xdotool key shift+F10
    e2e_wait_popup "$E2E_APP_PID"
    xdotool key Up Return
}

# Starts the program (through START when given) and checks that it works without the file:
# no kept line read (Up from the top of the menu of an empty field reaches the colour item), and
# typing and copying as always.
start_and_use() {
    e2e_start_app "$1"
    field_x=$((field_x + 10))
    e2e_click $field_x $field_y
    choose_last_item
    e2e_wait_focused "색"
    echo "ok: no kept line read: the menu's last enabled item is the colour item"
    e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key Escape
    xdotool type --delay 50 abc
    e2e_copy xdotool key --clearmodifiers ctrl+c
    e2e_expect "typing and copying work" "[charname:abc;0 0 0]" "$(e2e_clipboard)"
    # The built-in presets are there: the gradient dialog's first preset is the rainbow, red to
    # fuchsia. (Copy, background colour, gradient: the menu's third item.)
    xdotool key shift+F10
    e2e_wait_popup "$E2E_APP_PID"
    xdotool key --delay 100 Down Down Down Return
    e2e_wait_focused "그라데이션"
    e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key --delay 100 alt+p Down Return
    e2e_copy xdotool key --clearmodifiers ctrl+c
    local markup
    markup=$(e2e_clipboard)
    e2e_expect "the built-in rainbow: red first" "[charname:a;1 0 0]" "${markup%%]*}]"
    e2e_expect "the built-in rainbow: fuchsia last" "[charname:c;1 0 1]" "[${markup##*[}"
}

# Keeps the field's line under the name the dialog starts from, and waits for the message box
# that follows; presses its button.
keep_line_and_answer_the_box() {
    choose_last_item
    e2e_wait_focused "줄 보관"
    xdotool key Return
    e2e_wait_focused "$caption"
    e2e_close_focused "$E2E_MAIN_CAPTION" xdotool key Return
}

# A damaged file: the program starts without its lines; keeping one writes a new file and keeps
# the damaged one aside, byte for byte, which a message box tells.
damaged() {
    echo "== $1"
    rm -rf "$folder"
    mkdir -p "$folder"
    cat >"$file"
    cp "$file" "$E2E_TMP/damaged"
    start_and_use "$app"
    keep_line_and_answer_the_box
    e2e_wait_until "the damaged file kept aside" cmp "$E2E_TMP/damaged" "$file.corrupt"
    e2e_wait_until "the new file to hold the kept line" grep -q "^name=abc$" "$file"
    e2e_close_app
}

damaged "random bytes" < <(head -c 4096 /dev/urandom)
damaged "a file cut short" < <(printf '%s' "${valid%%ab*}ab")

echo "== a folder in the file's place"
rm -rf "$folder"
mkdir -p "$file"
start_and_use "$app"
# The save fails: a message box says so, and the folder stays.
keep_line_and_answer_the_box
e2e_expect "the folder is left as it was" "yes" "$([ -d "$file" ] && echo yes)"
e2e_close_app

echo "== a file the program may not read"
rm -rf "$folder"
mkdir -p "$folder"
printf '%s' "$valid" >"$file"
chmod 000 "$file"
start=$app
if [ "$(id -u)" = 0 ]; then
    # Root reads every file: the program runs as nobody, in a folder of its own that holds a file
    # of root's.
    chmod 755 "$E2E_TMP" "$XDG_CONFIG_HOME"
    mkdir -p "$E2E_TMP/home"
    chown 65534:65534 "$folder" "$E2E_TMP/home"
    start="$E2E_TMP/as-nobody.sh"
    printf '#!/bin/sh\nHOME=%q exec setpriv --reuid=65534 --regid=65534 --clear-groups %q\n' \
        "$E2E_TMP/home" "$app" >"$start"
    chmod 755 "$start"
fi
start_and_use "$start"
if [ "$start" != "$app" ]; then
    e2e_expect "the program runs as nobody" 65534 "$(ps -o uid= -p "$E2E_APP_PID" | tr -d ' ')"
fi
# Saving refuses to write over a file it could not read: a message box says so.
keep_line_and_answer_the_box
chmod 600 "$file"
e2e_expect "the unreadable file is left as it was" "${valid}x" "$(cat "$file"; echo x)"
e2e_close_app
