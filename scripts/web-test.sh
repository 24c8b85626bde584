#!/usr/bin/env bash
# The web's checks: the console scenarios under node against the native build's
# output (NATIVE_BUILD, default build, whose scenarios must have run), then the
# game in Debian's Chromium, headless, as a phone.
set -euo pipefail
cd "$(dirname "$0")/.."
NATIVE=$(realpath "${NATIVE_BUILD:-build}")
BUILD=${BUILD_DIR:-build-web}
scripts/web-build.sh -DOUTPOST_TESTS=ON "-DOUTPOST_NATIVE_BUILD=$NATIVE"
ctest --test-dir "$BUILD" --output-on-failure -j "${JOBS:-$(nproc)}"

if ! dpkg -s chromium >/dev/null 2>&1; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends chromium >/dev/null
fi
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --silent)
timeout 900 node tests/web/browser_e2e.mjs "$BUILD/web" "${SCREENSHOT:-}" "${FIGURES:-}"
