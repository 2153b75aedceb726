#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, running and testing chatcolor need, when any
# of them is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config git
    qt6-base-dev qt6-base-private-dev qt6-svg-dev libgl-dev libxcb1-dev
    # the Wayland clipboard check: wayland-client, wayland-scanner and the data-control protocol
    libwayland-dev librust-wayland-protocols-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # run: a Korean monospace font for the text field
    fonts-nanum-coding qt6-qpa-plugins libqt6svg6
    # end-to-end tests in a real X server
    xvfb xauth xdotool xclip openbox x11-utils
    # end-to-end tests on Wayland: a headless compositor, a virtual keyboard, clipboard clients
    sway wtype wl-clipboard qt6-wayland
    # real input methods in the end-to-end tests: fcitx5 and ibus with their Hangul engines, a
    # private session bus, and GSettings for ibus-hangul's settings
    fcitx5 fcitx5-hangul fcitx5-frontend-qt6 ibus ibus-hangul dbus-daemon dbus-x11
    dconf-service dconf-gsettings-backend libglib2.0-bin
    # end-to-end tests on the other Wayland compositors: KWin, mutter and cage with XWayland,
    # KWin's fake-input protocol for its keyboard, and mutter's remote desktop reached from Python
    kwin-wayland plasma-wayland-protocols mutter cage xwayland python3-dbus python3-gi
    # packaging checks
    desktop-file-utils appstream dpkg-dev file python3 python3-xlib python3-debian lintian man-db
    # a locale with a decimal comma for the end-to-end tests
    locales
)

# A locale with a decimal comma for the end-to-end tests, built from the locales package's
# sources.
readonly comma_locale=de_DE

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qx "$comma_locale.utf8"; then
    echo "Building the locale $comma_locale.UTF-8"
    "${sudo[@]}" localedef -i "$comma_locale" -f UTF-8 "$comma_locale.UTF-8"
fi
