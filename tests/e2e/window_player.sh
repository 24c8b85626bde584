#!/usr/bin/env bash
# Runs inside a display (window_e2e.sh starts it): the game reads console lines
# from a pipe this script writes as it goes. While no line is waiting the window
# plays as for a player, so xdotool's clicks and keys reach the game through the
# window's own events, not the console's pointer.
#   window_player.sh OUTPOST16 PNG_CHECK WORK_DIR GAME_OPTIONS...
set -uo pipefail
BIN=$1
CHECK=$2
WORK=$3
shift 3
OUT="$WORK/player.out"
ERR="$WORK/player.err"
HEIGHT=960
# The card's close button: top right, 170 x 110 canvas units in from the corner
# (frontend/VideoCard.cpp), so at half the 1080 x 1920 canvas it sits here.
CLOSE_X=455
CLOSE_Y=55

die() {
  echo "window_player: $*"
  echo "--- output"; tail -40 "$OUT"; echo "--- errors"; tail -20 "$ERR"
  kill "$GAME" 2>/dev/null
  exit 1
}

rm -f "$WORK/player.in"
mkfifo "$WORK/player.in"
"$BIN" --resolution 540x960 "$@" --data-dir "$WORK/data-player" --script - <"$WORK/player.in" >"$OUT" 2>"$ERR" &
GAME=$!
exec 3>"$WORK/player.in"

marker=0
wait_for() {
  local tries=0
  until grep -qx "$1" "$OUT"; do
    kill -0 "$GAME" 2>/dev/null || die "the game ended while waiting for '$1'"
    tries=$((tries + 1))
    [ "$tries" -lt 1500 ] || die "timed out waiting for '$1'"
    sleep 0.2
  done
}
# Sends the lines, then waits until the game has run them all; the game then
# waits for more, playing on.
run() {
  for line in "$@"; do printf '%s\n' "$line" >&3; done
  marker=$((marker + 1))
  printf 'echo DONE-%s\n' "$marker" >&3
  wait_for "DONE-$marker"
}
# What the last command before the marker printed.
answer() { grep -B1 -x "DONE-$marker" "$OUT" | head -1; }
# A left click at window point (X, Y), origin top-left: move, press, release, a few frames apart.
click() {
  xdotool mousemove --window "$WID" "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  xdotool mouseup 1
  sleep 0.3
}
# Clicks the button at PATH where a finger would touch it (the console tells where).
click_button() {
  run "where $1"
  read -r x y <<<"$(answer)"
  [[ "$x" =~ ^[0-9]+$ && "$y" =~ ^[0-9]+$ ]] || die "cannot aim at $1: $(answer)"
  click "$x" $((HEIGHT - 1 - y))
}

# A level with a crowd big enough for a nuke, reached as a returning player would.
run "until state MENU" "press uiMenu.randomUnlockTutorial" "until state NEW_TROOP" "press uiNewTroop.recruit" \
  "until state MENU" "set GameManager.Level 40" "set GameManager.TutorialBase false" "restart" \
  "set GameManager.NukeLevel 5" "press uiMenu.play" "until state INGAME" "until shown uiTopPanel.nuke timeout 120"
WID=$(xdotool search --onlyvisible --name "Outpost 16" | head -1)
[ -n "$WID" ] || die "no window named Outpost 16"

# The NUKE button brings up the card; the round stands still behind it.
click_button uiTopPanel.nuke
sleep 1
run "expect Time.timeScale 0" "expect GameManager.NukeLevel 6" "screenshot $WORK/video-card.png"
"$CHECK" "$WORK/video-card.png" 540 960 || die "the card shows no picture"
# Its close button: no reward, the round goes on, the NUKE button still offered.
click "$CLOSE_X" "$CLOSE_Y"
sleep 1
run "expect Time.timeScale 1" "expect GameManager.NukeLevel 6" "until shown uiTopPanel.nuke timeout 10"
# Watched to the end of its count, the video drops the nuke.
click_button uiTopPanel.nuke
sleep 1
run "expect Time.timeScale 0"
sleep 6
run "until GameManager.NukeLevel == 0 timeout 5" "expect Time.timeScale 1"
# The back key pauses the round, P resumes it after the count.
xdotool key --window "$WID" Escape
sleep 1
run "expect Time.timeScale 0"
xdotool key --window "$WID" p
sleep 5
run "expect Time.timeScale 1" "expect UIManager.currState INGAME" "log"
grep -q "video card: closed early, no reward" "$OUT" || die "the close button did not close the video"
grep -q "video card: watched to its reward" "$OUT" || die "the count did not end with the reward"
printf 'quit\n' >&3
exec 3>&-
wait "$GAME"
code=$?
grep -v "^info \|^warning \|^DONE-" "$OUT"
[ "$code" -eq 0 ] || die "the game exited $code (a check above failed)"
if grep -q "^ALSA lib" "$ERR"; then die "ALSA's own error lines reached the terminal"; fi
exit 0
