#!/usr/bin/env bash
# Installs what the web build needs (Debian packages) and builds the game for the
# browser into build-web/web (BUILD_DIR overrides). Extra arguments go to the
# CMake configure, e.g. -DOUTPOST_TESTS=ON -DOUTPOST_NATIVE_BUILD=build.
set -euo pipefail
cd "$(dirname "$0")/.."
PACKAGES=(emscripten libstb-dev fonts-dejavu-core fonttools nlohmann-json3-dev libgl-dev cmake ninja-build g++ nodejs)
MISSING=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || MISSING+=("$p")
done
if [ "${#MISSING[@]}" -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${MISSING[@]}" >/dev/null
fi
# Links at -O2 and above run Debian's acorn; node 20's fetch breaks emscripten's file loading under node.
export NODE_PATH=/usr/share/nodejs
BUILD=${BUILD_DIR:-build-web}
emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOUTPOST_WINDOW=ON \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" "$@" >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}"
