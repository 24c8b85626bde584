#!/usr/bin/env bash
# Counts the sources (src, tests, bench) whose preprocessing reaches
# engine/scene/World.h, directly or through other headers: every one of them
# is rebuilt when World.h changes. `--list` prints them, one a line.
# Run from anywhere; needs only g++ (headers it cannot find are taken as empty).
set -euo pipefail
cd "$(dirname "$0")/.."
list=0
[[ "${1:-}" == "--list" ]] && list=1
total=0
reached=0
while IFS= read -r source; do
    total=$((total + 1))
    deps=$(g++ -std=c++20 -MM -MG -Isrc -Itests -Ibench -I/usr/include/SDL2 "$source" 2>/dev/null || true)
    if grep -q 'src/engine/scene/World\.h' <<<"$deps"; then
        reached=$((reached + 1))
        ((list)) && echo "$source"
    fi
done < <(find src tests bench -name '*.cpp' -not -path 'tests/lint/fixtures/*' | sort)
echo "World.h reaches $reached of $total sources"
