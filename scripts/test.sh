#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds chatcolor, and runs the whole test suite: the unit, widget
# and end-to-end tests; the same tests again under AddressSanitizer and UndefinedBehaviorSanitizer;
# and bounded fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/releasetests.sh
scripts/install-deps.sh test

jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1

echo "== build and test"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHATCOLOR_WERROR=ON
cmake --build build/release -j "$jobs"
release_tests build/release "$jobs"

echo "== sanitizers"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCHATCOLOR_WERROR=ON \
    -DCHATCOLOR_SANITIZE=ON -DCHATCOLOR_BENCH=OFF
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize -j "$jobs" --timeout 900

echo "== fuzzing"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCHATCOLOR_WERROR=ON -DCHATCOLOR_SANITIZE=ON -DCHATCOLOR_FUZZ=ON -DCHATCOLOR_BENCH=OFF \
    -DBUILD_TESTING=ON
cmake --build build/fuzz -j "$jobs"
ctest --test-dir build/fuzz -j "$jobs" -L fuzz --timeout 300
