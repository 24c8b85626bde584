#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game and plays it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$(nproc)" --target outpost16
echo "The window front end is not built yet: starting the headless game; type console commands (try 'get GameManager.Money', 'quit')."
exec "$BUILD/src/app/outpost16" --headless --script - "$@"
