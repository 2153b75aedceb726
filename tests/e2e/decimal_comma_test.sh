#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a locale whose decimal symbol is a comma, the real program writes its channel fractions
# with a comma: Maroon's red, 128 of 255, is "0,5".
source "$(dirname "$0")/xsession.sh"
readonly comma_locale=de_DE.UTF-8
[ "$(LC_ALL=$comma_locale locale decimal_point 2>/dev/null)" = "," ] ||
    { echo "FAIL: the locale $comma_locale is not installed (scripts/install-deps.sh builds it)"; exit 1; }
e2e_start_display
unset LC_ALL
export LANG=C.UTF-8 LC_NUMERIC=$comma_locale
e2e_start_app "$1"

e2e_click 200 11
xdotool type --delay 100 "ab"
xdotool key --delay 50 shift+Left shift+Left
# Back to the colour box; typing m chooses "Maroon".
xdotool key --delay 50 shift+Tab
xdotool type --delay 50 m
e2e_copy xdotool key --clearmodifiers ctrl+c
e2e_expect "Maroon under a decimal comma" "[charname:ab;0,5 0 0]" "$(e2e_clipboard)"
e2e_close_app
