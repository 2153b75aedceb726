#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the random session test of the main form over many seeds, one process per seed, in
# parallel, and prints the seeds that failed with the first lines of their reports.
#
#   scripts/soak.sh [build-dir]
#
# The build directory defaults to build/release and must hold a built session_tests. Settings:
#   SEEDS    how many seeds (200)
#   FIRST    the first seed (1)
#   ACTIONS  actions per seed (10000)
#   JOBS     processes at a time (the number of processors)
#   LOGS     where each failing seed's full report is kept (a new temporary folder)
# Exit status: 0 when every seed passed, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
binary=$build/tests/session/session_tests
if [[ ! -x $binary ]]; then
    echo "no $binary: build the target session_tests first" >&2
    exit 2
fi
seeds=${SEEDS:-200}
first=${FIRST:-1}
actions=${ACTIONS:-10000}
jobs=${JOBS:-$(nproc)}
logs=${LOGS:-$(mktemp -d -t chatcolor-soak.XXXXXX)}
mkdir -p "$logs"

echo "soak: seeds $first..$((first + seeds - 1)), $actions actions each, $jobs at a time"
start=$(date +%s)
export binary actions logs
seq "$first" $((first + seeds - 1)) | xargs -P "$jobs" -I{} bash -c '
    log=$logs/seed-{}.log
    if QT_QPA_PLATFORM=offscreen CHATCOLOR_SESSION_SEED={} CHATCOLOR_SESSION_ACTIONS=$actions \
        "$binary" sessions -maxwarnings 0 >"$log" 2>&1; then
        rm -f "$log"
    fi
' || true
elapsed=$(($(date +%s) - start))

failed=()
for log in "$logs"/seed-*.log; do
    [[ -e $log ]] || continue
    seed=${log##*/seed-}
    failed+=("${seed%.log}")
done
total=$((seeds * actions))
if ((${#failed[@]} == 0)); then
    echo "soak: all $seeds seeds passed ($total actions in ${elapsed}s)"
    rmdir "$logs" 2>/dev/null || true
    exit 0
fi
mapfile -t sorted < <(printf '%s\n' "${failed[@]}" | sort -n)
echo "soak: ${#sorted[@]} of $seeds seeds failed (${elapsed}s): ${sorted[*]}"
shown=0
for seed in "${sorted[@]}"; do
    if ((shown++ == 20)); then
        echo "  (and $((${#sorted[@]} - 20)) more)"
        break
    fi
    log=$logs/seed-$seed.log
    if grep -q '^FAIL!' "$log"; then
        grep -m1 -A1 '^FAIL!' "$log" | sed 's/^/  /'
    else
        echo "  seed $seed: no report (crashed?), last lines:"
        tail -n 3 "$log" | sed 's/^/    /'
    fi
    grep -m1 '^replay:' "$log" | sed 's/^/    /' || true
done
echo "soak: full reports in $logs"
exit 1
