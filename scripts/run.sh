#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running need when it is missing, builds chatcolor alone (no tests,
# no benchmarks, in a build folder of its own) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCHATCOLOR_BENCH=OFF
cmake --build build/run -j "$(nproc)" --target chatcolor
exec build/run/app/chatcolor "$@"
