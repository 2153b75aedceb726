#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Started without a reachable X server or Wayland compositor, the real program says so in one
# line and ends with exit code 1; on a platform that needs no display it still starts.
set -euo pipefail
readonly program=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
readonly expected="chatcolor: no graphical display found (DISPLAY and WAYLAND_DISPLAY are not set or not reachable); start it from a desktop session"

# Runs the program with a clean display environment and the given settings; prints its exit
# code and then its standard error.
run() {
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        XDG_RUNTIME_DIR="$runtime" "$@" timeout "${limit:-10}" "$program" 2>"$runtime/stderr" || status=$?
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

expect "no display set" "$(printf '1\n%s' "$expected")" "$(run)"
expect "displays that lead nowhere" "$(printf '1\n%s' "$expected")" \
    "$(run DISPLAY=":$free_display" WAYLAND_DISPLAY=nowhere)"
expect "a Wayland session without a compositor or an X server" \
    "$(printf '1\n%s' "$expected")" "$(run XDG_SESSION_TYPE=wayland)"
expect "X11 named but not reachable" "$(printf '1\n%s' "$expected")" \
    "$(run QT_QPA_PLATFORM=xcb DISPLAY=":$free_display")"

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
