#!/usr/bin/env bash
# The game in a real window on a virtual display: start-up to the main menu, a
# recruit, a screenshot, and a check that the picture shows something.
#   window_e2e.sh OUTPOST16 PNG_CHECK WORK_DIR
# Exits 77 (skipped) when xvfb-run is not installed.
set -uo pipefail
BIN=$1
CHECK=$2
WORK=$3

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "window_e2e: xvfb-run is missing (Debian package xvfb); skipped"
  exit 77
fi

rm -rf "$WORK"
mkdir -p "$WORK/data"
SHOT="$WORK/shot.png"
# A fresh data folder starts in the recruit tutorial, whose own recruit button covers the menu's.
cat >"$WORK/script.o16" <<SCRIPT
until state MENU
press uiMenu.randomUnlockTutorial
frames 30
screenshot $SHOT
SCRIPT

# Software rendering on the X server xvfb starts, whatever the machine has.
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_VIDEODRIVER=x11
# Under the sanitizers: the display's libraries (D-Bus, the GL driver, unloaded
# before exit) keep memory to the end; our own code is leak-checked headless.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
timeout 600 xvfb-run -a -s "-screen 0 1080x1920x24" \
  "$BIN" --resolution 540x960 --data-dir "$WORK/data" --seed 1 --clock 2026-03-01T12:00:00Z \
  --script "$WORK/script.o16" >"$WORK/output.txt" 2>"$WORK/errors.txt"
code=$?
cat "$WORK/output.txt"
if [ "$code" -ne 0 ]; then
  echo "window_e2e: the run exited $code"
  cat "$WORK/errors.txt"
  exit 1
fi
if [ ! -f "$SHOT" ]; then
  echo "window_e2e: no screenshot was written"
  cat "$WORK/errors.txt"
  exit 1
fi
"$CHECK" "$SHOT" 540 960
