#!/usr/bin/env bash
# Runs inside a 1920 x 1080 display (window_e2e.sh starts it): a landscape window
# and a window resized while it plays both show the game in its portrait frame,
# the fill on either side.
#   window_sizes.sh OUTPOST16 PNG_CHECK WORK_DIR GAME_OPTIONS...
set -uo pipefail
BIN=$1
CHECK=$2
WORK=$3
shift 3
FILL="18 23 31"  # frontend::DesktopRunner::FILL

die() {
  echo "window_sizes: $*"
  for f in "$WORK"/sizes-*.out "$WORK"/sizes-*.err; do [ -f "$f" ] && { echo "--- $f"; tail -20 "$f"; }; done
  exit 1
}

# Landscape: a round's first seconds, the game in the middle 405 x 720.
cat >"$WORK/landscape.o16" <<SCRIPT
until state MENU
press uiMenu.randomUnlockTutorial
until state NEW_TROOP
press uiNewTroop.recruit
until state MENU
press uiMenu.play
until state INGAME
wait 2
screenshot $WORK/landscape.png
SCRIPT
"$BIN" --resolution 1280x720 "$@" --data-dir "$WORK/data-landscape" --script "$WORK/landscape.o16" >"$WORK/sizes-landscape.out" 2>"$WORK/sizes-landscape.err" ||
  die "the landscape run failed"
# Fill at both sides, the game between them.
"$CHECK" "$WORK/landscape.png" 1280 720 20 360 $FILL 1260 360 $FILL || die "landscape is not framed"

# `start_at_menu RUN SIZE SECONDS PNG GAME_OPTIONS...`: starts the game at SIZE in the
# background (GAME), waits for its menu and window (WID); SECONDS later it takes PNG and ends.
start_at_menu() {
  local run=$1 size=$2 seconds=$3 png=$4
  shift 4
  printf 'until state MENU\necho MENU-UP\nwait %s\nscreenshot %s\n' "$seconds" "$png" >"$WORK/$run.o16"
  "$BIN" --resolution "$size" "$@" --data-dir "$WORK/data-$run" --script "$WORK/$run.o16" \
    >"$WORK/sizes-$run.out" 2>"$WORK/sizes-$run.err" &
  GAME=$!
  window_when_menu_up "$run"
}

# `window_when_menu_up RUN`: waits until the run $GAME prints MENU-UP, then sets WID to its window.
window_when_menu_up() {
  local tries=0
  until grep -qx "MENU-UP" "$WORK/sizes-$1.out"; do
    kill -0 "$GAME" 2>/dev/null || die "the $1 run ended early"
    tries=$((tries + 1))
    [ "$tries" -lt 1500 ] || die "the menu never came up in the $1 run"
    sleep 0.2
  done
  WID=$(xdotool search --onlyvisible --name "Outpost 16" | head -1)
  [ -n "$WID" ] || die "no window named Outpost 16 in the $1 run"
}

# A live resize: the window changes shape while the menu shows.
start_at_menu resize 540x960 4 "$WORK/resized.png" "$@"
xdotool windowsize "$WID" 900 700
wait "$GAME" || die "the resize run failed"
"$CHECK" "$WORK/resized.png" 900 700 20 350 $FILL 880 350 $FILL || die "the resized window is not framed"

# A size taller than the display: the window shrinks, keeping its shape, into the
# display's usable area (the default window's 90 %) and opens inside it.
start_at_menu tall 720x1280 2 "$WORK/tall.png" "$@"
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$Y" -ge 0 ] && [ $((Y + HEIGHT)) -le 1080 ] || die "the tall window opens at y=$Y, $HEIGHT high, on a 1080 high display"
wait "$GAME" || die "the tall run failed"
# 1280 x 0.9 x 1080 / 1280 high, the width in the same ratio.
"$CHECK" "$WORK/tall.png" 546 972 || die "the tall window is not fitted"
# Quality 50 % lowers the scene alone: the top bar (all UI) is drawn as sharp as at 100 %.
cat >"$WORK/quality.o16" <<SCRIPT
until state MENU
wait 2
screenshot $WORK/quality-full.png
call ScreenOptimizer.ChangeResolution50
frames 5
screenshot $WORK/quality-half.png
SCRIPT
"$BIN" --resolution 540x960 "$@" --data-dir "$WORK/data-quality" --script "$WORK/quality.o16" >"$WORK/sizes-quality.out" 2>"$WORK/sizes-quality.err" ||
  die "the quality run failed"
if command -v compare >/dev/null; then
  blurred=$(compare -metric AE -fuzz 8% -extract 540x84+0+0 "$WORK/quality-full.png" "$WORK/quality-half.png" null: 2>&1) || true
  [ "${blurred%% *}" -lt 20 ] 2>/dev/null || die "quality 50 % changes $blurred pixels of the top bar (the UI is scaled too)"
fi
exit 0
