#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The application's title comes from the name the real program was started under: the folder
# removed, cut at the first full stop, every letter after the first in lower case. The desktop
# sees it as the window's class (the task bar's name for the application) and as the caption of
# the program's windows without a caption of their own, such as the context menu.
source "$(dirname "$0")/xsession.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"; e2e_stop' EXIT
# Qt's own default would be the file's name up to its first full stop, its case kept, or, for a
# link, the name of the file the link leads to.
ln -s "$(realpath "$1")" "$folder/ChatColor.Bin"
e2e_start_display
e2e_start_app "$folder/ChatColor.Bin"
readonly field_x=200 field_y=11

e2e_expect "the window's class" '"Chatcolor"' \
    "$(xprop -id "$E2E_WINDOW" WM_CLASS | sed 's/.*, //')"

e2e_click $field_x $field_y 3
e2e_wait_popup "$E2E_APP_PID"
e2e_expect "the context menu's caption" "Chatcolor" "$(xdotool getwindowname "$E2E_FOUND_WINDOW")"
xdotool key Escape
e2e_wait_closed "$E2E_FOUND_WINDOW"
e2e_close_app
