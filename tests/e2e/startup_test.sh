#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program starts in a real X server, shows its window with its caption, and ends with
# exit code 0 when the window is closed.
source "$(dirname "$0")/xsession.sh"
e2e_start_display
e2e_start_app "$1"
e2e_expect "window caption" "테사릴 색상글 -버전 2.2 (chatcolor 프로젝트)" "$(xdotool getwindowname "$E2E_WINDOW")"
e2e_close_app
