#!/usr/bin/env bash
# The game in a real window on a virtual display, driven as a player drives it.
#   window_e2e.sh OUTPOST16 PNG_CHECK WORK_DIR [SHOT_DIR]
# 1. Start-up to the main menu, a recruit, a screenshot that shows a picture;
#    no sound device gives one warning and no ALSA lines.
# 2. A round fed line by line on standard input: between lines the window takes
#    the mouse (xdotool on the Xvfb window). The NUKE button is clicked, the
#    video card's close button gives no reward, the card watched to its end
#    drops the nuke. The back key and P act on the window too.
# 3. Landscape, a live resize and the default window on a 768 px display keep
#    the game's portrait frame.
# Screenshots of the card, landscape and the resized window land in SHOT_DIR
# when given (docs/screens/). Exits 77 (skipped) without xvfb-run or xdotool.
set -uo pipefail
BIN=$1
CHECK=$2
WORK=$3
SHOTS=${4:-}
HERE=$(cd "$(dirname "$0")" && pwd)

for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "window_e2e: $tool is missing (scripts/deps.sh installs it); skipped"
    exit 77
  fi
done

rm -rf "$WORK"
mkdir -p "$WORK"
# Software rendering on the X server xvfb starts, whatever the machine has.
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_VIDEODRIVER=x11
# Under the sanitizers: the display's libraries (D-Bus, the GL driver, unloaded
# before exit) keep memory to the end; our own code is leak-checked headless.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
COMMON=(--data-dir "$WORK/data" --seed 1 --clock 2026-03-01T12:00:00Z)

fail() {
  echo "window_e2e: $*"
  for f in "$WORK"/*.out "$WORK"/*.err; do [ -f "$f" ] && { echo "--- $f"; tail -40 "$f"; }; done
  exit 1
}

# --- 1. start-up, a recruit, a picture; sound --------------------------------
SHOT="$WORK/shot.png"
# A fresh data folder starts in the recruit tutorial, whose own recruit button covers the menu's.
cat >"$WORK/start.o16" <<SCRIPT
until state MENU
press uiMenu.randomUnlockTutorial
frames 30
screenshot $SHOT
SCRIPT
timeout 600 xvfb-run -a -s "-screen 0 1080x1920x24" \
  "$BIN" --resolution 540x960 "${COMMON[@]}" --script "$WORK/start.o16" >"$WORK/start.out" 2>"$WORK/start.err"
code=$?
cat "$WORK/start.out"
[ "$code" -eq 0 ] || fail "the start-up run exited $code"
[ -f "$SHOT" ] || fail "no screenshot was written"
"$CHECK" "$SHOT" 540 960 || fail "the screenshot shows no picture"
if grep -q "^ALSA lib" "$WORK/start.err"; then fail "ALSA's own error lines reached the terminal"; fi
sound_lines=$(grep -ci "sound" "$WORK/start.err")
[ "$sound_lines" -le 1 ] || fail "$sound_lines lines about sound, want at most one"

# --- 2. the player's path through the video card and the nuke ---------------
rm -rf "$WORK/data"
XVFB_ARGS="-screen 0 1080x1920x24"
timeout 600 xvfb-run -a -s "$XVFB_ARGS" bash "$HERE/window_player.sh" "$BIN" "$CHECK" "$WORK" "${COMMON[@]}"
code=$?
[ "$code" -eq 0 ] || fail "the player's run failed ($code)"

# --- 3. window sizes ---------------------------------------------------------
timeout 600 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$HERE/window_sizes.sh" "$BIN" "$CHECK" "$WORK" "${COMMON[@]}"
code=$?
[ "$code" -eq 0 ] || fail "the window sizes run failed ($code)"

# The default window on a display 768 pixels high: shrunk, its shape kept;
# a notch given on the command line reaches the panels pinned to the safe area.
cat >"$WORK/small.o16" <<SCRIPT
until state MENU
screenshot $WORK/small-display.png
log
SCRIPT
timeout 600 xvfb-run -a -s "-screen 0 1024x768x24" \
  "$BIN" "${COMMON[@]}" --data-dir "$WORK/data-small" --safe-area 60,0,0,0 --script "$WORK/small.o16" \
  >"$WORK/small.out" 2>"$WORK/small.err" || fail "the small display run failed"
"$CHECK" "$WORK/small-display.png" 388 691 || fail "the default window does not fit a 768 pixel display"
grep -Eq "New safe area applied to .*: x=0, y=0, w=388, h=631[.0-9]* on full extents w=388, h=691" "$WORK/small.out" ||
  fail "the notch of --safe-area did not reach the safe area"

if [ -n "$SHOTS" ]; then
  mkdir -p "$SHOTS"
  cp "$WORK/video-card.png" "$WORK/landscape.png" "$WORK/resized.png" "$SHOTS/"
fi
echo "window_e2e: passed"
