#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's command line: --help and --version print to standard output and end with
# exit code 0 without a display; an unknown option or a file gets one line on standard error and
# exit code 2; Qt's own options keep working (-display names the X server, -platform the platform).
source "$(dirname "$0")/xsession.sh"
readonly program=$1 version=$2
output=$(mktemp -d)
trap 'rm -rf "$output"; e2e_stop' EXIT

# Runs the program without any display and prints its exit code, then "--", its standard output,
# "--" and its standard error.
run() {
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        timeout "$E2E_WAIT_SECONDS" "$program" "$@" >"$output/stdout" 2>"$output/stderr" || status=$?
    printf '%s\n--\n%s\n--\n%s' "$status" "$(cat "$output/stdout")" "$(cat "$output/stderr")"
}

help=$(run --help)
e2e_expect "--help: exit code 0, nothing on standard error" "0" \
    "$(sed -n 1p <<<"$help")$(sed '1,/^--$/d' <<<"$help" | sed '1,/^--$/d')"
e2e_expect "--help: the usage line first" "Usage: chatcolor [OPTION]..." "$(sed -n 3p <<<"$help")"
e2e_expect "--help names the version option" "  -v, --version    show the version and exit" \
    "$(grep -e '--version' <<<"$help")"
e2e_expect "-h prints what --help prints" "$help" "$(run -h)"
e2e_expect "--version" "$(printf '0\n--\nchatcolor %s\n--\n' "$version")" "$(run --version)"
e2e_expect "-v prints what --version prints" "$(run --version)" "$(run -v)"
e2e_expect "an unknown option" \
    "$(printf '2\n--\n\n--\n%s' "chatcolor: unknown option '--bogus' (chatcolor --help lists the options)")" \
    "$(run --bogus)"
e2e_expect "a file argument" \
    "$(printf '2\n--\n\n--\n%s' "chatcolor: unexpected argument 'notes.txt': the program opens no files (chatcolor --help lists the options)")" \
    "$(run notes.txt)"
e2e_expect "a Qt option's value is not read as an option" \
    "$(printf '2\n--\n\n--\n%s' "chatcolor: unknown option '--bogus' (chatcolor --help lists the options)")" \
    "$(run -qwindowtitle --help --bogus)"

# Still running when timeout ends it: -platform chose a platform that needs no display.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    timeout 3 "$program" -platform offscreen -style fusion >/dev/null 2>&1 || status=$?
e2e_expect "-platform offscreen starts without a display" 124 "$status"

# -display names the X server when DISPLAY names none.
e2e_start_display
env -u DISPLAY "$program" -display "$DISPLAY" -style fusion -reverse &
E2E_APP_PID=$!
e2e_wait_until "the window on the X server that -display names" \
    xdotool search --onlyvisible --pid "$E2E_APP_PID" --name "색상글"
E2E_WINDOW=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" --name "색상글" | head -n1)
e2e_expect "-display: the window's caption" "테사릴 색상글 -버전 2.2 (chatcolor 프로젝트)" \
    "$(xdotool getwindowname "$E2E_WINDOW")"
e2e_close_app
