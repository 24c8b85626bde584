#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game and opens it in a window.
# With --headless (or with no display) the game runs without a window and the
# automation console reads commands from standard input instead.
# Every other argument goes to the game (see `outpost16 --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$(nproc)" --target outpost16
GAME="$BUILD/src/app/outpost16"
for arg in "$@"; do
  if [ "$arg" = "--headless" ]; then
    echo "Headless: type console commands (try 'get GameManager.Money', 'quit'; docs/console.md lists them)."
    exec "$GAME" --script - "$@"
  fi
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless; type console commands (try 'quit')."
  exec "$GAME" --headless --script - "$@"
fi
exec "$GAME" "$@"
