#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a screen reader finds it through AT-SPI: each window and control with a
# Korean name and its role, the tool bar's separator a separator, the menu's items named without
# their shortcuts, which are their key bindings, and the colour dialog's grids as tables of named
# cells whose focus follows the arrow keys; a menu item's change of state is told to a listener that
# stays connected, and a combo box is named for what it chooses, its entry its list's selected item.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_accessibility
e2e_start_app "$1"
pid=$E2E_APP_PID

# Prints the items of the menu the listener logged last; fails unless they are ITEMS.
menu_told() {
    local told
    told=$(grep "^menu"$'\t' "$E2E_A11Y_LOG" | tail -n 1)
    echo "the menu's items told: ${told#menu$'\t'}"
    [ "$told" = "menu"$'\t'"$1" ]
}

e2e_wait_accessible "$pid" main
echo "ok: the main window's controls and roles"

# The menu items that need text in the field, told to the listener (connected since before the
# program started) to be enabled (1) or disabled (0) as the menu opens; fails unless each was told
# STATE last.
items_told() {
    local item told
    for item in "그라데이션..." "줄 보관..."; do
        told=$(grep "^enabled"$'\t'"menu item"$'\t'"$item"$'\t' "$E2E_A11Y_LOG" | tail -n 1)
        echo "\"$item\" told: ${told##*$'\t'}"
        [ "${told##*$'\t'}" = "$1" ] || return 1
    done
}

# At start the focus is in the colour box.
xdotool key Tab
e2e_wait_focus_event text "채팅 글"
xdotool key shift+F10
e2e_wait_popup "$pid"
e2e_wait_until "the items that need text told disabled" items_told 0
xdotool key Escape
e2e_wait_closed "$E2E_FOUND_WINDOW"
xdotool type --delay 50 abc

xdotool key shift+F10
e2e_wait_popup "$pid"
e2e_wait_until "the items that need text told enabled" items_told 1
echo "ok: a screen reader that stays connected is told when items are enabled and disabled"
xdotool key Down
e2e_wait_focus_event "menu item" "복사" "Ctrl+C"
e2e_wait_until "the menu's items told with the focused one" menu_told \
    "복사|-|바탕색 변경|-|그라데이션...|마크업 붙여넣기|-|색상 추가...|-|줄 보관...|보관한 줄..."
xdotool key Down
e2e_wait_focus_event "menu item" "바탕색 변경" "Ctrl+B"
xdotool key Down
e2e_wait_focus_event "menu item" "그라데이션..." ""
xdotool key Return
e2e_wait_focused "그라데이션"
e2e_wait_accessible "$pid" gradient abc
echo "ok: the gradient dialog's controls and roles"

# The start colour's "..." opens the colour dialog, its keyboard on the marked swatch, Black.
xdotool key Tab
e2e_wait_focus_event "push button" "시작 색상 고르기"
xdotool key space
e2e_wait_focused "색"
e2e_wait_focus_event "table cell" "Black"
e2e_wait_accessible "$pid" colour
echo "ok: the colour dialog's grids are tables of named cells"

# Each move of the arrow keys is told, with the colour of the cell it reaches.
for step in "Home 255,128,128" "Right 255,255,128" "Down Yellow" "End White" "Up 64,0,128" \
    "Left 64,0,64"; do
    xdotool key "${step%% *}"
    e2e_wait_focus_event "table cell" "${step#* }"
done
xdotool key Tab
e2e_wait_focus_event "table cell" "빈 칸"
echo "ok: the focused swatch follows the keyboard"

xdotool key Escape
e2e_wait_focused "그라데이션"

# A preset chosen: the box keeps its name and shows the preset as its list's selected item.
xdotool key alt+p Down
e2e_wait_accessible "$pid" choice "프리셋" "무지개"
echo "ok: the preset box is named for what it chooses and shows its preset as selected"
xdotool key Escape
e2e_wait_focused "$E2E_MAIN_CAPTION"
e2e_close_app
