#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The typical use, step by step: type a line, select part of it, colour it from the colour box,
# copy, and read the markup from outside the program.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_keymap_add "안녕"
e2e_start_app "$1"

e2e_click 200 11
xdotool type --delay 150 "안녕 abc"
xdotool key --delay 50 shift+Left shift+Left shift+Left
# Back to the colour box; the selection stays shown there. Typing r chooses "Red".
xdotool key --delay 50 shift+Tab
xdotool type --delay 50 r
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "typical road" "[charname:안녕 ;0 0 0][charname:abc;1 0 0]" "$(e2e_clipboard)"
e2e_close_app
