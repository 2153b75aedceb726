#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Started without a reachable X server or Wayland compositor, or on a platform Qt cannot start,
# the real program says so in one line that names the displays it tried and ends with exit code 1,
# never aborting; on a platform that needs no display, or on the X server behind an unreachable
# Wayland, it starts.
set -euo pipefail
readonly program=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

# The line for the displays tried, as "could not open ..." names them.
no_display() {
    printf '1\nchatcolor: no graphical display found: could not open %s; start it from a desktop session' "$1"
}

# Runs the program with a clean display environment and the given settings (NAME=VALUE), then
# the program's arguments after "--"; prints its exit code and then its standard error.
run() {
    local settings=() status=0
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        settings+=("$1")
        shift
    done
    [ $# -eq 0 ] || shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        XDG_RUNTIME_DIR="$runtime" "${settings[@]}" timeout "${limit:-10}" "$program" "$@" \
        2>"$runtime/stderr" || status=$?
    echo "$status"
    grep -v '^QStandardPaths' "$runtime/stderr" || true
}

expect() {
    local what=$1 wanted=$2 actual=$3
    if [ "$wanted" != "$actual" ]; then
        printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$what" "$wanted" "$actual"
        exit 1
    fi
    echo "ok: $what"
}

# A display number with no server behind it, far from the numbers that test servers take.
free_display=$((5000 + $$ % 1000))
while [ -e "/tmp/.X11-unix/X$free_display" ] || [ -e "/tmp/.X$free_display-lock" ]; do
    free_display=$((free_display + 1))
done

expect "no display set" "$(no_display "the X11 display (DISPLAY is not set)")" "$(run)"
expect "displays that lead nowhere" "$(no_display "the X11 display \":$free_display\"")" \
    "$(run DISPLAY=":$free_display" WAYLAND_DISPLAY=nowhere)"
expect "a Wayland session without a compositor or an X server" \
    "$(no_display 'the Wayland display "wayland-0" nor the X11 display (DISPLAY is not set)')" \
    "$(run XDG_SESSION_TYPE=wayland)"
expect "X11 named but not reachable" "$(no_display "the X11 display \":$free_display\"")" \
    "$(run QT_QPA_PLATFORM=xcb DISPLAY=":$free_display")"
expect "a Wayland display named on the command line's platform list" \
    "$(no_display "the Wayland display \"nowhere\" nor the X11 display \":$free_display\"")" \
    "$(run WAYLAND_DISPLAY=nowhere DISPLAY=":$free_display" -- -platform "wayland;xcb")"
# Qt has no such platform: it would abort with its advice to reinstall.
expect "a platform Qt does not have" \
    "$(no_display 'a display of the platform "bogus"')" "$(run -- -platform bogus)"
expect "a platform Qt does not have, named in the environment" \
    "$(no_display 'a display of the platform "bogus"')" "$(run QT_QPA_PLATFORM=bogus)"

# Still running when timeout stops it: the program started and waits for its user.
started=$(limit=2 run QT_QPA_PLATFORM=offscreen)
expect "the offscreen platform needs no display" 124 "$(head -n1 <<<"$started")"

# A reachable X server behind a list that names Wayland first: Qt falls back to it.
fd_file="$runtime/displayfd"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
    [ -s "$fd_file" ] && break
    sleep 0.05
done
started=$(limit=3 run DISPLAY=":$(head -n1 "$fd_file")" QT_QPA_PLATFORM="wayland;xcb")
expect "an X server after an unreachable Wayland" 124 "$(head -n1 <<<"$started")"
