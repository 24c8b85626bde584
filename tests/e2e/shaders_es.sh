#!/usr/bin/env bash
# The renderer's shaders compile as GLSL 3.30 (the desktop) and as GLSL ES 3.00
# (WebGL2, which gets the same bodies under its own version line).
#   shaders_es.sh SHADER_DUMP WORK_DIR
# Exits 77 (skipped) when glslangValidator (Debian package glslang-tools) is missing.
set -uo pipefail
DUMP=$1
WORK=$2
if ! command -v glslangValidator >/dev/null 2>&1; then
  echo "shaders_es: glslangValidator is missing (Debian package glslang-tools); skipped"
  exit 77
fi
rm -rf "$WORK"
mkdir -p "$WORK"
"$DUMP" "$WORK" || exit 1
status=0
for f in "$WORK"/*.vert "$WORK"/*.frag; do
  if ! out=$(glslangValidator "$f" 2>&1); then
    echo "shaders_es: $(basename "$f") does not compile:"
    echo "$out"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "shaders_es: $(ls "$WORK" | wc -l) shaders compile"
exit $status
