#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Hunts flaky tests: runs the end-to-end and widget tests of a build again and again, optionally
# on a few cores and under CPU load, and prints every failure with its output.
#
#   scripts/flake.sh [-n RUNS] [-c CORES] [-l none|build] [-L LABELS] [-R REGEX] [BUILD_DIR]
#
#   -n RUNS   how many times (10)
#   -c CORES  run on the first CORES cores only (taskset), the load too; all cores when unset
#   -l build  load those cores meanwhile with a parallel build of the tree, cleaned and rebuilt
#             over and over in build/flake-load; none (the default) runs without load
#   -L LABELS the CTest labels to run, a regular expression ('e2e|widget')
#   -R REGEX  only the tests whose names match
#   BUILD_DIR the build to test (build/release)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10 cores="" load=none labels='e2e|widget' regex=""
while getopts "n:c:l:L:R:" option; do
    case $option in
        n) runs=$OPTARG ;;
        c) cores=$OPTARG ;;
        l) load=$OPTARG ;;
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
    pin=(taskset -c "0-$((cores - 1))")
fi
used_cores=${cores:-$(nproc)}

logs=$(mktemp -d)
load_pid=""
stop_load() {
    if [ -n "$load_pid" ]; then
        kill -- "-$load_pid" 2>/dev/null || true
        wait "$load_pid" 2>/dev/null || true
    fi
}
trap 'stop_load; rm -rf "$logs"' EXIT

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

selection=(-L "$labels")
[ -n "$regex" ] && selection+=(-R "$regex")
echo "flake hunt: $runs runs of the tests labelled '$labels'${regex:+ matching '$regex'} in $build," \
    "on $used_cores cores, load: $load"

failed_runs=0 failures=0 times=()
for run in $(seq "$runs"); do
    log="$logs/run-$run.log"
    start=$SECONDS
    status=0
    "${pin[@]}" ctest --test-dir "$build" "${selection[@]}" -j "$used_cores" --output-on-failure \
        >"$log" 2>&1 || status=$?
    times+=($((SECONDS - start)))
    failed=$(sed -n '/The following tests FAILED:/,$s/^[[:space:]]*[0-9]* - \([^ ]*\) (.*/\1/p' "$log")
    if [ "$status" -ne 0 ] || [ -n "$failed" ]; then
        failed_runs=$((failed_runs + 1))
        failures=$((failures + $(grep -c . <<<"$failed")))
        echo "run $run: FAILED ($(xargs <<<"$failed")) after ${times[-1]} s"
        # The output of each failed test, as ctest printed it.
        sed 's/^/    /' "$log"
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
[ "$failed_runs" -eq 0 ]
