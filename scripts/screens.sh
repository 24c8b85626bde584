#!/usr/bin/env bash
# Screenshots of every screen into docs/screens/: the window at 540 x 960
# (<screen>-window-540.png) and at 360 x 640 (<screen>-window-360.png), under Xvfb, and, when a web build is given, the
# page in headless Chromium as a 390 x 844 and a 360 x 640 phone
# (<screen>-phone-390.png, <screen>-phone-360.png).
#   scripts/screens.sh [BUILD_DIR] [WEB_DIR]     (defaults: build, none)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
WEB=${2:-}
OUT=${OUT:-$ROOT/docs/screens}
SCRIPT=$ROOT/docs/screens/screens.o16
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

# `shot NAME` becomes the console's screenshot of that device's file.
render() { sed -e "s|^shot \(.*\)$|screenshot $OUT/\1-$1.png|" "$SCRIPT"; }

# The window at 540 x 960 and at a small phone's 360 x 640 (a phone's CSS size at one pixel a point).
for size in 540x960 360x640; do
  render "window-${size%x*}" >"$WORK/window.o16"
  rm -rf "$WORK/data"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/src/app/outpost16" --resolution "$size" \
    --data-dir "$WORK/data" --seed 1 --clock 2026-03-01T12:00:00Z --script "$WORK/window.o16" >"$WORK/window.out" 2>&1 ||
    { tail -20 "$WORK/window.out"; exit 1; }
done

if [ -n "$WEB" ]; then
  for phone in 390x844 360x640; do
    render "phone-${phone%x*}" >"$WORK/phone.o16"
    node "$ROOT/tests/web/screens.mjs" "$WEB" "$phone" "$WORK/phone.o16"
  done
fi
echo "screens: written to $OUT"
