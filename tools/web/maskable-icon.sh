#!/usr/bin/env bash
# Makes web/icon-maskable-512.png from web/icon-512.png: a launcher may cut a
# maskable icon to any shape down to the circle of 80 % of its width, so the
# board's corners are brought inside that circle and the margin filled with the
# page's background.
#   tools/web/maskable-icon.sh   (needs imagemagick)
set -euo pipefail
cd "$(dirname "$0")/../.."
convert web/icon-512.png -resize 432x432 -background '#1e2630' -gravity center -extent 512x512 \
  -strip web/icon-maskable-512.png
