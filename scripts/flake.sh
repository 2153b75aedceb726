#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Hunts flaky tests: runs the tests of a build again and again, by default the whole run of the
# test command's release stage (every label, as many at a time as there are cores, the same
# timeout: scripts/releasetests.sh), optionally on a few cores and under CPU load, and prints
# every failure with its output.
#
#   scripts/flake.sh [-n RUNS] [-c CORES] [-l none|build] [-i] [-L LABELS] [-R REGEX] [BUILD_DIR]
#
#   -n RUNS   how many times (10)
#   -c CORES  run on these cores only (taskset), the load too: a count takes the first ones
#             ("2" is cores 0 and 1), a list names them ("6,7" or "6-7"); all cores when unset
#   -l build  load those cores meanwhile with a parallel build of the tree, cleaned and rebuilt
#             over and over in build/flake-load; none (the default) runs without load
#   -i        each run in mount and network namespaces of its own, with a private /tmp, so that
#             no other test run on the machine meets its X displays, sockets or files (as root)
#   -L LABELS only the tests of these CTest labels, a regular expression ('e2e|widget')
#   -R REGEX  only the tests whose names match
#   BUILD_DIR the build to test (build/release)
#
# The log of every run is kept in BUILD_DIR/flake/<start time>/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/releasetests.sh

runs=10 cores="" load=none isolate="" labels="" regex=""
while getopts "n:c:l:iL:R:" option; do
    case $option in
        n) runs=$OPTARG ;;
        c) cores=$OPTARG ;;
        l) load=$OPTARG ;;
        i) isolate=1 ;;
        L) labels=$OPTARG ;;
        R) regex=$OPTARG ;;
        *) sed -n '2,/^set /p' "$0" | sed '$d'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
build=${1:-build/release}
[ -f "$build/CTestTestfile.cmake" ] || { echo "no tests configured in $build"; exit 2; }

pin=()
if [ -n "$cores" ]; then
    [[ $cores =~ ^[0-9]+$ ]] && cores="0-$((cores - 1))"
    pin=(taskset -c "$cores")
fi
# What the test command sees on these cores: its nproc, and so its -j.
used_cores=$("${pin[@]}" nproc)

# Each run in namespaces of its own: a private /tmp (X's sockets and locks, the tests' files)
# and a network of its own (X's abstract sockets), with its loopback up.
isolation=()
if [ -n "$isolate" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "-i makes namespaces, which needs root"; exit 2; }
    isolation=(unshare --mount --net --fork bash -c
        'mount -t tmpfs tmpfs /tmp && ip link set lo up && exec "$@"' isolated)
fi

logs="$build/flake/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$logs"
load_pid=""
stop_load() {
    if [ -n "$load_pid" ]; then
        kill -- "-$load_pid" 2>/dev/null || true
        wait "$load_pid" 2>/dev/null || true
    fi
}
trap stop_load EXIT

case $load in
    none) ;;
    build)
        cmake -S . -B build/flake-load -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
        # A process group of its own, so that the whole build stops with it.
        set -m
        "${pin[@]}" bash -c 'while :; do cmake --build "$1" --target clean >/dev/null
            cmake --build "$1" -j "$2" >/dev/null 2>&1 || true; done' load build/flake-load \
            "$used_cores" &
        load_pid=$!
        set +m
        ;;
    *) echo "unknown load: $load"; exit 2 ;;
esac

selection=()
[ -n "$labels" ] && selection+=(-L "$labels")
[ -n "$regex" ] && selection+=(-R "$regex")
echo "flake hunt: $runs runs of ${labels:+the tests labelled '$labels' of }the release stage's" \
    "test run${regex:+ (tests matching '$regex')} in $build, on $used_cores cores" \
    "${cores:+($cores) }${isolate:+in namespaces of their own, }load: $load; logs in $logs"

# The output of each test that did not pass, as ctest printed it, and ctest's closing lines.
failure_outputs() {
    awk '
        /^ +Start +[0-9]+: / || /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { shown = 0 }
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .*\*\*\*/ { shown = 1 }
        /^[0-9]+% tests passed/ { shown = 1 }
        shown' "$1" | sed 's/ \.\.\.\.*/ .../'
}

failed_runs=0 failures=0 times=() failed_tests=()
for run in $(seq "$runs"); do
    log="$logs/run-$run.log"
    start=$SECONDS
    status=0
    "${pin[@]}" "${isolation[@]}" bash -c "source scripts/releasetests.sh; release_tests \"\$@\"" \
        release "$build" "$used_cores" "${selection[@]}" --output-on-failure >"$log" 2>&1 ||
        status=$?
    times+=($((SECONDS - start)))
    failed=$(sed -n '/The following tests FAILED:/,$s/^[[:space:]]*[0-9]* - \([^ ]*\) (.*/\1/p' "$log")
    if [ "$status" -ne 0 ] || [ -n "$failed" ]; then
        failed_runs=$((failed_runs + 1))
        failures=$((failures + $(grep -c . <<<"$failed" || true)))
        [ -n "$failed" ] && failed_tests+=($failed)
        echo "run $run: FAILED ($(if [ -n "$failed" ]; then xargs <<<"$failed"; else
            echo "ctest status $status"; fi)) after ${times[-1]} s"
        failure_outputs "$log" | sed 's/^/    /'

    else
        echo "run $run: passed in ${times[-1]} s"
    fi
done

total=0
for t in "${times[@]}"; do total=$((total + t)); done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "flake hunt: $runs runs on $used_cores cores, load: $load; failed runs: $failed_runs," \
    "failed tests: $failures; time per run: min ${sorted[0]} s, mean $((total / runs)) s," \
    "max ${sorted[-1]} s"
if [ "${#failed_tests[@]}" -gt 0 ]; then
    echo "failures by test: $(printf '%s\n' "${failed_tests[@]}" | sort | uniq -c |
        awk '{printf "%s%s %d", sep, $2, $1; sep = ", "}')"
fi
[ "$failed_runs" -eq 0 ]
