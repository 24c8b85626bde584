#!/usr/bin/env bash
# The page's frame against the window's, side by side in one run: the render
# benchmark at 540 x 960 in a window under Xvfb with Mesa's llvmpipe (menu, horde
# of 100, crowd of 500), then the page in headless Chromium with SwiftShader at
# 390 x 844 scale 3 and 540 x 960 (bench/web-frame-bench.mjs), and the ratios:
# each scene against the menu in the same browser, and the page against the window.
#   [REPEAT=N] bench/web-frame-bench.sh [RENDER_BENCH] [BUILD_WEB_DIR] [web-frame-bench.mjs options...]
# REPEAT (default 3) rounds of every page scene, interleaved; each scene's median round counts.
# Before and after: VERSUS_BENCH=an earlier render_bench runs first too, and `--versus
# EARLIER_BUILD_WEB_DIR` measures the earlier page in the same rounds.
# RENDER_BENCH defaults to build-bench/bench/render_bench, BUILD_WEB_DIR to build-web/web.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build-bench/bench/render_bench}
WEB=${2:-build-web/web}
shift $(( $# < 2 ? $# : 2 ))
[ -d tests/web/node_modules/puppeteer-core ] || (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --silent)
NATIVE=$(mktemp)
trap 'rm -f "$NATIVE"' EXIT
window() {
  LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 vblank_mode=0 \
    xvfb-run -a -s "-screen 0 1080x1920x24" "$1" --resolution 540x960 --scenes menu,horde,crowd
}
if [ -n "${VERSUS_BENCH:-}" ]; then
  echo "the window, $VERSUS_BENCH:"
  window "$VERSUS_BENCH"
  echo "the window, $BIN:"
fi
window "$BIN" | tee "$NATIVE"
node bench/web-frame-bench.mjs "$WEB" --native "$NATIVE" --repeat "${REPEAT:-3}" "$@"
