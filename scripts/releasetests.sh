# SPDX-License-Identifier: GPL-3.0-or-later
# The release stage's test run: every test of the build, JOBS at a time, each stopped after ten
# minutes. scripts/test.sh runs it once; scripts/flake.sh runs it again and again, so that what it
# hunts is what the test command runs. Source this file.

# release_tests BUILD_DIR JOBS [CTEST_ARGUMENTS...]
release_tests() {
    local build=$1 jobs=$2
    shift 2
    ctest --test-dir "$build" -j "$jobs" --timeout 600 "$@"
}
