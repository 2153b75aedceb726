#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package installs into this machine with apt-get, the installed program starts in a
# real X server, shows its window with its caption and ends with exit code 0 when the window is
# closed, and removing the package leaves none of its files and no trace in dpkg's database.
#
#     apt_install_test.sh <folder with the one chatcolor_*.deb> <version>
#
# Needs root or password-less sudo; fails, never skips, when it cannot install.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
deb_dir=$1
version=$2

fail() {
    echo "FAIL: $*"
    exit 1
}

shopt -s nullglob
packages=("$deb_dir"/chatcolor_*.deb)
[ ${#packages[@]} -eq 1 ] || fail "expected one chatcolor_*.deb in $deb_dir, found ${#packages[@]}"
package=$(cd "$(dirname "${packages[0]}")" && pwd)/$(basename "${packages[0]}")

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null ||
        fail "installing a package needs root; run as root or with password-less sudo"
    sudo=(sudo -n)
fi
# Other package installs on this machine hold dpkg's lock for a while; wait for it.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=600)

package_status() {
    dpkg-query -W -f='${db:Status-Status}' chatcolor 2>/dev/null || true
}

# Two build trees testing at once would install and remove each other's package. The lock lives
# with the machine's locks, which every process shares, not in /tmp, which a process in a
# namespace with a /tmp of its own does not share.
lock=/run/lock/chatcolor-apt-install-test.lock
[ -d /run/lock ] && [ -w /run/lock ] || lock=/tmp/chatcolor-apt-install-test.lock
exec 9>>"$lock" || fail "cannot open $lock"
flock -w 900 9 || fail "another install test holds $lock"

status=$(package_status)
case "$status" in
"" | not-installed) ;;
*) fail "chatcolor is already on this machine (dpkg status: $status); this test installs and removes its own package and leaves yours alone: remove it with 'apt-get purge chatcolor' and run again" ;;
esac

# The package's paths that exist before it is installed, directories shared with other packages.
mapfile -t paths < <(dpkg-deb -c "$package" | awk '{print $NF}' | sed 's|^\./|/|; s|/$||' | grep -v '^$')
existed=()
for path in "${paths[@]}"; do
    [ -e "$path" ] && existed+=("$path")
done

# Whatever fails, the package this test installed does not stay on the machine.
purge_package() {
    case "$(package_status)" in
    "" | not-installed) ;;
    *) "${apt[@]}" purge chatcolor >/dev/null 2>&1 || true ;;
    esac
}
trap purge_package EXIT

echo "== apt-get install $package"
# Its Depends are on the machine already for the build; the Recommends are left out so that the
# test leaves the machine as it found it.
"${apt[@]}" install --no-install-recommends "$package"
[ "$(package_status)" = installed ] || fail "dpkg does not report chatcolor installed: $(package_status)"
[ "$(dpkg-query -W -f='${Version}' chatcolor)" = "$version" ] ||
    fail "the installed version is $(dpkg-query -W -f='${Version}' chatcolor), not $version"
mapfile -t owned < <(dpkg-query -L chatcolor | grep -vx '/\.')
[ "$(dpkg-query -S /usr/bin/chatcolor | cut -d: -f1)" = chatcolor ] ||
    fail "/usr/bin/chatcolor does not belong to the package"
echo "ok: installed ${#owned[@]} paths"

echo "== the installed program"
(
    source "$here/../e2e/xsession.sh"
    # The program keeps nothing, but Qt looks for a runtime folder and a home; give it private ones.
    state=$(mktemp -d)
    trap 'e2e_stop; rm -rf "$state"' EXIT
    mkdir -m 700 "$state/runtime"
    export HOME=$state XDG_RUNTIME_DIR=$state/runtime
    e2e_start_display
    trap 'e2e_stop; rm -rf "$state"' EXIT
    e2e_start_app /usr/bin/chatcolor
    caption=$(xdotool getwindowname "$E2E_WINDOW")
    name="테사릴 색상글 -버전 $version"
    e2e_expect "window caption starts with the program's name and version" "$name" "${caption:0:${#name}}"
    e2e_close_app
)

echo "== apt-get remove chatcolor"
"${apt[@]}" remove chatcolor
status=$(package_status)
case "$status" in
"" | not-installed) echo "ok: dpkg keeps no record of chatcolor" ;;
*) fail "after removal dpkg still reports chatcolor as $status" ;;
esac

left=()
for path in "${owned[@]}"; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    was_there=
    for before in "${existed[@]}"; do
        [ "$before" = "$path" ] && was_there=yes && break
    done
    [ -n "$was_there" ] && [ -d "$path" ] && continue
    left+=("$path")
done
[ ${#left[@]} -eq 0 ] || fail "removing the package left: ${left[*]}"
echo "ok: removing the package left none of its ${#owned[@]} paths but the shared folders"
