#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On Wayland (sway), as a native client, Hangul typed through fcitx5 with Qt's fcitx front end
# (QT_IM_MODULE=fcitx): the dubeolsik keys of 안녕 give 안녕 in the field, and Ctrl+C, which
# commits the running syllable first, copies it. (Qt 6.4 binds no text-input protocol of the
# compositor, so QT_IM_MODULE=wayland gives no Hangul.)
source "$(dirname "$0")/compositors.sh"
wc_isolate "$0" "$@"
wc_start sway
wc_start_fcitx5
wc_start_app "$1"

wc_key Tab
wc_sync_app
wc_hangul_on
wc_type "dkssud"
wc_key ctrl+c
e2e_wait_until "the Hangul on the clipboard" wc_clipboard_is "[charname:안녕;0 0 0]"
echo "ok: 안녕 typed through fcitx5 and copied"
