#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game for the browser and serves it
# on 127.0.0.1 (PORT, default 8016); open the printed address in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-build.sh
exec node web/serve.mjs "${BUILD_DIR:-build-web}/web" "${PORT:-8016}"
