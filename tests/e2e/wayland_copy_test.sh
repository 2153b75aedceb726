#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On Wayland, as a native client of a real compositor: text typed into the field, Hangul too,
# reaches the clipboard as chat markup by Ctrl+C, and another client reads it.
source "$(dirname "$0")/waylandsession.sh"
wl_start_compositor
wl_start_app "$1"

wl_copy_other "other"
wl_type -k Tab
wl_type "안녕 abc"
wl_type -M ctrl c -m ctrl
wl_wait_clipboard_changed other
e2e_expect "Ctrl+C in the field" "[charname:안녕 abc;0 0 0]" "$(wl_clipboard)"
e2e_expect "the clipboard's text types" "text/plain text/plain;charset=utf-8" \
    "$(wl_run timeout "$E2E_WAIT_SECONDS" wl-paste -l | grep '^text/' | sort | xargs)"

wl_close_app
