#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOUTPOST_TESTS=ON
cmake --build "$BUILD" -j "$(nproc)"
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
# The web build: the console scenarios under node must print what the native
# build printed above, then the game in headless Chromium as a phone.
NATIVE_BUILD="$BUILD" BUILD_DIR="${WEB_BUILD_DIR:-build-web}" JOBS=6 scripts/web-test.sh
