#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that chatcolor needs, when any of them is missing. Uses sudo
# when not run as root.
#
#   scripts/install-deps.sh run    what building and running the program need (scripts/run.sh)
#   scripts/install-deps.sh test   that, and what the tests, benchmarks, fuzzers and package
#                                  checks need (scripts/test.sh); also without an argument
set -euo pipefail

# Building and running the program.
run_packages=(
    # build
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-private-dev qt6-svg-dev libgl-dev libxcb1-dev
    # the Wayland clipboard check: wayland-client and wayland-scanner (the data-control protocol's
    # description is in the tree)
    libwayland-dev
    # run: a Korean monospace font for the text field, and Qt's own texts in the user's language
    fonts-nanum-coding qt6-qpa-plugins libqt6svg6 qt6-translations-l10n
)

# Testing, on top of the run set.
test_packages=(
    # build the tests, the benchmarks and the fuzzers; check the format
    clang libclang-rt-14-dev clang-format git
    libgtest-dev libgmock-dev libbenchmark-dev
    # end-to-end tests in a real X server
    xvfb xauth xdotool xclip openbox x11-utils
    # end-to-end tests on Wayland: a headless compositor, a virtual keyboard, clipboard clients
    sway wtype wl-clipboard qt6-wayland gdb # gdb: where a program that does not end waits
    # real input methods in the end-to-end tests: fcitx5 and ibus with their Hangul engines, a
    # private session bus, and GSettings for ibus-hangul's settings
    fcitx5 fcitx5-hangul fcitx5-frontend-qt6 ibus ibus-hangul dbus-daemon dbus-x11
    dconf-service dconf-gsettings-backend libglib2.0-bin
    # accessibility through AT-SPI in the end-to-end tests: its bus and registry, and the client
    # library a screen reader uses
    at-spi2-core python3-pyatspi
    # end-to-end tests on the other Wayland compositors: KWin, mutter, weston and cage with
    # XWayland, KWin's fake-input protocol for its keyboard, and mutter's remote desktop reached
    # from Python
    kwin-wayland plasma-wayland-protocols mutter weston cage xwayland python3-dbus python3-gi
    # the colour picked from the screen through the desktop portal, with the bus's environment set
    # and its calls watched: its KDE back end on KWin; on sway its wlroots back end, which picks
    # with slurp and grim and starts only beside PipeWire, over a background of swaybg's
    xdg-desktop-portal xdg-desktop-portal-kde dbus-bin
    xdg-desktop-portal-wlr slurp grim pipewire swaybg
    # packaging checks
    desktop-file-utils appstream dpkg-dev file python3 python3-xlib python3-debian lintian man-db
    # the locales of the tests (below)
    locales
)

# The tests' locales, built from the locales package's sources: one with a decimal comma, and
# the Korean one the program's users have.
test_locales=(de_DE ko_KR)

case "${1:-test}" in
    run)
        packages=("${run_packages[@]}")
        locales=()
        ;;
    test)
        packages=("${run_packages[@]}" "${test_packages[@]}")
        locales=("${test_locales[@]}")
        ;;
    *)
        echo "Usage: $0 [run|test]" >&2
        exit 2
        ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# How long to wait for another package manager (an upgrade running in the background, a
# software centre) to let go of dpkg's and apt's locks.
lock_wait_seconds=${CHATCOLOR_APT_LOCK_WAIT:-900}

# Runs apt-get, waiting while another package manager holds its locks: dpkg's lock through
# apt's own timeout, the package lists' lock (which "apt-get update" does not wait for) by trying
# again. Any other failure ends the script at once.
apt_get() {
    local deadline=$((SECONDS + lock_wait_seconds)) log status told=""
    log=$(mktemp)
    while :; do
        status=0
        "${sudo[@]}" apt-get -o "DPkg::Lock::Timeout=$lock_wait_seconds" "$@" 2>&1 |
            tee "$log" || status=$?
        if [ "$status" -eq 0 ] || ! grep -q "Could not get lock" "$log" ||
            [ "$SECONDS" -ge "$deadline" ]; then
            rm -f "$log"
            return "$status"
        fi
        [ -n "$told" ] || echo "Waiting for another package manager to finish..." >&2
        told=yes
        sleep 2
    done
}

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt_get update -q
    apt_get install -y -q "${missing[@]}"
fi

for locale in "${locales[@]}"; do
    if ! locale -a 2>/dev/null | grep -qx "$locale.utf8"; then
        echo "Building the locale $locale.UTF-8"
        "${sudo[@]}" localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
    fi
done
