#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the README's two commands on a fresh Debian 12 machine: a new root made from Debian's
# packages, into which HEAD of the repository is cloned twice, under /tmp and under /home, and in
# each clone `scripts/run.sh` runs until the program's window shows and `scripts/test.sh` to its
# end, as root, as CI runs it.
#
#   scripts/fresh-machine.sh [-c CORES] [-r REPOSITORY] [-b]
#
#   -c CORES       the whole run on the first CORES cores only (taskset); all cores when unset
#   -r REPOSITORY  the repository whose HEAD is cloned (the one this script lives in)
#   -b             make the base root anew even when the kept one is current
#
# Everything goes to build/fresh-machine: base.tar, the untouched root made by mmdebstrap and
# kept between runs; root/, the machine of the last run, a new copy of the base each run (kept
# after a failure, removed after a pass); a log per stage; tmp-run.png and home-run.png, the
# screen with the program's window; and result, one line: the commit, PASS or FAIL, and the
# seconds of each stage. Exits 0 on PASS, 1 on FAIL.
set -euo pipefail

cores="" repository="" new_base=0
while getopts "c:r:b" option; do
    case $option in
        c) cores=$OPTARG ;;
        r) repository=$OPTARG ;;
        b) new_base=1 ;;
        *) sed -n '2,/^set /p' "$0" | sed '$d'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
tree=$(cd "$(dirname "$0")/.." && pwd)
repository=$(cd "${repository:-$tree}" && git rev-parse --show-toplevel)
out=$tree/build/fresh-machine
root=$out/root

# The Debian sources, the apt setting for a mirror that is a snapshot (its Release files are past
# their Valid-Until) and the name service of this machine: a fresh machine here has the same.
readonly sources=/etc/apt/sources.list.d/debian.sources
readonly apt_setting=/etc/apt/apt.conf.d/99artifact-registry
# The clones, by the name of their stages, and where each lies in the root.
readonly clone_names=(tmp home)
declare -A clone_paths=([tmp]=/tmp/chatcolor [home]=/home/user/src/chatcolor)
# A root login's environment, without a terminal or a display, as CI has it; in C.UTF-8, the
# UTF-8 locale a Debian 12 system has without the locales package, as a desktop has one.
readonly login_env=(env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash LANG=C.UTF-8
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
# How long the run command may take to install, build and show the window, and how long the
# program may take to end after its window is closed.
readonly run_seconds=1800 close_seconds=30

if [ -z "${CHATCOLOR_FRESH_MACHINE_INSIDE:-}" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "$0 makes a root and chroots into it: run it as root"; exit 2; }
    # What this script itself runs: making the root, and the display, window manager and
    # screenshot of the run command.
    tools=(mmdebstrap xvfb openbox xdotool x11-utils imagemagick)
    missing=()
    for package in "${tools[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" ||
            { apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"; }
    fi
    pin=() options=(-r "$repository")
    [ -z "$cores" ] || { pin=(taskset -c "0-$((cores - 1))"); options+=(-c "$cores"); }
    [ "$new_base" -eq 0 ] || options+=(-b)
    mkdir -p "$out"
    # Private mount and PID namespaces: every mount of the root and every process the run starts,
    # in the root or beside it, end with the run, whatever ends it.
    exec "${pin[@]}" env CHATCOLOR_FRESH_MACHINE_INSIDE=1 unshare --mount --propagation private \
        --pid --fork --mount-proc --kill-child=SIGTERM bash "$0" "${options[@]}"
fi

# Only as the first process of its own PID namespace may the run end all the others.
[ "$$" -eq 1 ] || { echo "$0: not in a PID namespace of its own"; exit 2; }
commit=$(git -C "$repository" rev-parse --short=7 HEAD)
cores=$(nproc)
declare -A seconds=()
stages=(base copy)
for name in "${clone_names[@]}"; do stages+=("$name-run" "$name-test"); done
failed=()
display_pids=()

# Every other process of this PID namespace was started by this run.
stop_processes() {
    local pid
    for pid in /proc/[0-9]*; do
        pid=${pid#/proc/}
        [ "$pid" -eq 1 ] || kill -KILL "$pid" 2>/dev/null || true
    done
}

# The mount points in the root, deepest first.
root_mounts() {
    awk -v root="$root" '$5 == root || index($5, root "/") == 1 { print $5 }' /proc/self/mountinfo |
        sort -r
}

unmount_root() {
    local mountpoint
    for mountpoint in $(root_mounts); do
        umount -l "$mountpoint" 2>/dev/null || true
    done
}

cleanup() {
    trap - EXIT INT TERM
    stop_processes
    unmount_root
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Runs a stage's command with its output in build/fresh-machine/STAGE.log and its time kept, and
# adds the stage to the failed ones when the command fails. Not from a condition, where the
# command would run without errexit. In the background, so that a signal ends the run at once.
stage() {
    local name=$1 start=$SECONDS status=0
    shift
    echo "== $name"
    "$@" >"$out/$name.log" 2>&1 </dev/null &
    wait $! || status=$?
    seconds[$name]=$((SECONDS - start))
    if [ "$status" -ne 0 ]; then
        failed+=("$name")
        echo "$name failed ($status) after ${seconds[$name]} s: $out/$name.log"
    fi
}

in_root() {
    chroot "$root" "${login_env[@]}" "$@"
}

# What the base is made of: a new recipe, or new sources or apt setting here, makes it anew.
base_recipe() {
    echo "bookworm, variant debootstrap, with git (a new user clones with it)"
    sha256sum "$sources" "$apt_setting"
}

make_base() {
    if [ "$new_base" -eq 0 ] && [ -f "$out/base.tar" ] && cmp -s <(base_recipe) "$out/base.recipe"; then
        echo "kept: $out/base.tar"
        return 0
    fi
    rm -f "$out/base.tar" "$out/base.recipe"
    # Root mode, as the run is root anyway: mmdebstrap's mounts stay in the run's namespace.
    mmdebstrap --mode=root --variant=debootstrap --include=git --format=tar \
        --setup-hook="mkdir -p \"\$1/etc/apt/apt.conf.d\" && cp $apt_setting \"\$1/etc/apt/apt.conf.d/\"" \
        --customize-hook="mv \"\$1/etc/apt/sources.list.d/0000debian.sources\" \"\$1$sources\"" \
        bookworm "$out/base.tar.new" "$sources"
    mv "$out/base.tar.new" "$out/base.tar"
    base_recipe >"$out/base.recipe"
}

# A new copy of the base with what a first boot gives it (its own machine id, an empty /run)
# and the machine's network settings, then the two clones.
make_machine() {
    if [ -n "$(root_mounts)" ]; then
        echo "something is mounted in $root: not removing it"
        return 1
    fi
    rm -rf --one-file-system "$root"
    mkdir "$root"
    tar --numeric-owner -xpf "$out/base.tar" -C "$root"
    cp /etc/hosts /etc/resolv.conf "$root/etc/"
    tr -d - </proc/sys/kernel/random/uuid >"$root/etc/machine-id"
    # The root is a mount point of its own, as / is on a machine: unshare --mount (the
    # compositor tests) makes the mounts under / private and needs / to be one.
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=755,nosuid,nodev tmpfs "$root/run"
    mkdir -m 755 "$root/run/lock"
    # /tmp stays the root's own folder, on disk, as on a Debian 12 machine.
    local refs=(HEAD) branch bundle=/var/tmp/chatcolor.bundle name
    # With the branch, when HEAD is on one, so that the clones are on it too.
    branch=$(git -C "$repository" symbolic-ref -q HEAD) && refs+=("$branch")
    git -C "$repository" bundle create "$root$bundle" "${refs[@]}"
    for name in "${clone_names[@]}"; do
        in_root mkdir -p "$(dirname "${clone_paths[$name]}")"
        in_root git -c advice.detachedHead=false clone -q "$bundle" "${clone_paths[$name]}"
        in_root git -C "${clone_paths[$name]}" log -1 --oneline
    done
    rm "$root$bundle"
}

# An X server for the run command: Xvfb with the root's /tmp as its own, so that its socket and
# lock lie where the root's programs look (and where the tests' own X servers see it taken), and a
# window manager to close the window through, as a user does.
start_display() {
    local fifo=$out/display.fifo number announced
    rm -f "$fifo"
    mkfifo "$fifo"
    exec {announced}<>"$fifo"
    # Its descriptors are open before the root's /tmp hides the host's, where this tree may lie.
    # -noreset: the first key's xdotool below is its only client for a moment, and a server that
    # resets when its last client leaves would undo that key (and drop a client connecting then).
    unshare --mount sh -c 'mount --bind "$1/tmp" /tmp &&
        exec Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset' \
        xvfb "$root" 3>"$fifo" >>"$out/display.log" 2>&1 &
    display_pids+=($!)
    read -r -t 30 -u "$announced" number || { echo "Xvfb announced no display"; return 1; }
    exec {announced}<&-
    rm -f "$fifo"
    export DISPLAY=:$number
    # The server's first key moves its keyboard to the XTEST device, which tells every client
    # that the keyboard changed: a window manager already there lets go of its bindings and takes
    # them again, and an Alt+F4 meanwhile goes to the window. So it is sent before openbox runs.
    xdotool key shift
    mkdir -p "$out/display-home"
    HOME=$out/display-home openbox >>"$out/display.log" 2>&1 &
    display_pids+=($!)
    local deadline=$((SECONDS + 30))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "openbox did not come up"; return 1; }
        sleep 0.2
    done
}

stop_display() {
    local pid
    for pid in "${display_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${display_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    display_pids=()
}

# Whether process PID runs (a zombie has ended).
running() {
    case $(ps -o stat= -p "$1") in
        "" | Z*) return 1 ;;
    esac
}

# The run command in clone NAME until the program's window shows; the screen is kept as
# NAME-run.png; then the window is closed with Alt+F4 and the program must end, with status 0.
# Runs in a stage's subshell, which ends the program and the display however it leaves.
run_command() {
    local name=$1 window="" start=$SECONDS status=0
    program_pid=""
    trap '[ -z "$program_pid" ] || kill -KILL -- "-$program_pid" 2>/dev/null; stop_display' EXIT
    start_display
    # A process group of its own, so that a failure ends the installs and builds of run.sh too.
    setsid chroot "$root" "${login_env[@]}" "DISPLAY=$DISPLAY" \
        bash -c "cd ${clone_paths[$name]} && exec scripts/run.sh" &
    program_pid=$!
    # run.sh ends in an exec of the program, which keeps its process id.
    until window=$(xdotool search --onlyvisible --pid "$program_pid" --class . 2>/dev/null | head -1) &&
        [ -n "$window" ]; do
        if ! running "$program_pid"; then
            wait "$program_pid" || status=$?
            echo "FAIL: the run command ended ($status) before a window showed"
            return 1
        fi
        if [ "$((SECONDS - start))" -ge "$run_seconds" ]; then
            echo "FAIL: no window after $run_seconds s"
            return 1
        fi
        sleep 0.5
    done
    echo "window $window shown after $((SECONDS - start)) s: \"$(xdotool getwindowname "$window")\""
    timeout "$close_seconds" xdotool windowactivate --sync "$window"
    # A window just mapped may not be painted yet: its picture has the few colours of an empty
    # window until the program has drawn its controls and text.
    local deadline=$((SECONDS + close_seconds))
    until [ "$(import -window "$window" png:- | identify -format %k -)" -gt 16 ]; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "the window stays unpainted"; break; }
        sleep 0.2
    done
    import -window root "$out/$name-run.png"
    xdotool key --clearmodifiers alt+F4
    deadline=$((SECONDS + close_seconds))
    while running "$program_pid"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "FAIL: the program still runs $close_seconds s after its window was closed:" \
                "$(ps -o stat=,args= -p "$program_pid")"
            echo "  its shown windows: $(xdotool search --onlyvisible --pid "$program_pid" --class . |
                wc -l); the focused window: \"$(xdotool getwindowfocus getwindowname)\""
            return 1
        fi
        sleep 0.2
    done
    wait "$program_pid" || status=$?
    program_pid=""
    echo "the program ended ($status) after its window was closed"
    [ "$status" -eq 0 ]
}

test_command() {
    in_root bash -c "cd ${clone_paths[$1]} && exec scripts/test.sh"
}

# Where to look after a failed stage: the failing tests' names and the log's last lines.
tell_failure() {
    local log=$out/$1.log
    echo "-- $1: $log"
    grep -E '^[[:space:]]+[0-9]+ - .* \((Failed|Timeout|Not Run|SEGFAULT|Subprocess aborted)\)' "$log" || true
    echo "-- the log's last lines:"
    tail -n 12 "$log"
}

echo "fresh machine: $commit of $repository on $cores cores, in $out"
# The result of an earlier run goes, so that one left by a run cut short cannot pass for this one.
rm -f "$out/result"
stage base make_base
[ ${#failed[@]} -gt 0 ] || stage copy make_machine
if [ ${#failed[@]} -eq 0 ]; then
    for name in "${clone_names[@]}"; do
        stage "$name-run" run_command "$name"
        stage "$name-test" test_command "$name"
    done
fi

verdict=PASS
[ ${#failed[@]} -eq 0 ] || verdict=FAIL
line="$commit $verdict cores=$cores"
for name in "${stages[@]}"; do line+=" $name=${seconds[$name]:--}"; done
[ ${#failed[@]} -eq 0 ] || line+=" failed=$(IFS=,; echo "${failed[*]}")"
echo "$line" >"$out/result"
echo "$line"
for name in "${failed[@]}"; do tell_failure "$name"; done
cleanup
if [ "$verdict" = PASS ]; then
    [ -n "$(root_mounts)" ] || rm -rf --one-file-system "$root"
    exit 0
fi
echo "the machine is kept for a look: $root"
exit 1
