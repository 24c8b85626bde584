#!/usr/bin/env bash
# The render benchmark at both sizes, in a window under Xvfb with Mesa's
# software OpenGL (llvmpipe): frame time and draw calls of the menu, a normal
# round, a horde round of 100 zombies and a crowd of 500.
#   bench/render-bench.sh [RENDER_BENCH] [render_bench options...]
# RENDER_BENCH defaults to build-bench/bench/render_bench.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build-bench/bench/render_bench}
shift || true
export LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 vblank_mode=0
for size in 540x960 1080x1920; do
  xvfb-run -a -s "-screen 0 1080x1920x24" "$BIN" --resolution "$size" "$@"
done
