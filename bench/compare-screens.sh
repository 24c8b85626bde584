#!/usr/bin/env bash
# Captures every screen of docs/screens/capture.o16 with a build and compares
# each picture with a reference folder, pixel by pixel (ImageMagick `compare`,
# Debian package imagemagick).
#
#   bench/compare-screens.sh capture OUTPOST16 OUT_DIR [outpost16 options...]
#   bench/compare-screens.sh compare REFERENCE_DIR OUT_DIR [FUZZ%]
#
# `capture` runs the script in a window under Xvfb with Mesa's software OpenGL.
# `compare` prints, per picture, the pixels that differ by more than FUZZ (2 %
# by default) of the colour range, their share of the picture and the root mean
# square error (0..1). Exits 1 when a picture is missing or its size differs.
set -uo pipefail
mode=${1:-}
# Paths are the caller's; the script then works from the repository root.
abs() { realpath -m "$1"; }
[ $# -ge 3 ] && { A=$(abs "$2"); B=$(abs "$3"); set -- "$1" "$A" "$B" "${@:4}"; }
cd "$(dirname "$0")/.."
case "$mode" in
  capture)
    BIN=$2; OUT=$3; shift 3
    rm -rf "$OUT"; mkdir -p "$OUT/data"
    sed "s|docs/screens/|$OUT/|" docs/screens/capture.o16 >"$OUT/capture.o16"
    LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 timeout 900 xvfb-run -a -s "-screen 0 1080x1920x24" \
      "$BIN" --resolution 540x960 --data-dir "$OUT/data" --seed 1 --clock 2026-03-01T12:00:00Z \
      --script "$OUT/capture.o16" "$@" >"$OUT/output.txt" 2>"$OUT/errors.txt"
    code=$?
    rm -rf "$OUT/data"
    [ "$code" -eq 0 ] || { echo "capture: the run exited $code"; cat "$OUT/errors.txt"; exit 1; }
    ls "$OUT"/*.png | wc -l | xargs echo "captured pictures:"
    ;;
  compare)
    REF=$2; OUT=$3; FUZZ=${4:-2}
    command -v compare >/dev/null || { echo "compare: ImageMagick is missing (apt-get install imagemagick)"; exit 1; }
    status=0
    printf '%-24s %9s %8s %8s\n' picture differing share rmse
    for ref in "$REF"/*.png; do
      name=$(basename "$ref")
      if [ ! -f "$OUT/$name" ]; then echo "$name: missing"; status=1; continue; fi
      # compare prints its metric on stderr and exits 1 when the pictures differ at all.
      ae=$(compare -metric AE -fuzz "$FUZZ%" "$ref" "$OUT/$name" null: 2>&1)
      rmse=$(compare -metric RMSE "$ref" "$OUT/$name" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
      if ! [[ "$ae" =~ ^[0-9.e+]+$ ]]; then echo "$name: $ae"; status=1; continue; fi
      pixels=$(identify -format '%[fx:w*h]' "$ref")
      printf '%-24s %9s %7.3f%% %8.5f\n' "$name" "$ae" "$(awk "BEGIN { print 100 * $ae / $pixels }")" "$rmse"
    done
    exit $status
    ;;
  *) sed -n 2,13p "$0"; exit 2 ;;
esac
