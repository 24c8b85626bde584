/*
 * Turns a tile or spawner index into a position, with an index out of range clamped to the nearest
 * end.
 */
#include "content/stages/StageLayout.h"

#include <algorithm>

namespace content {

engine::Vec3 StageLayout::TileOffset(int index) {
    index = std::clamp(index, 0, TILE_COUNT - 1);
    const float column = static_cast<float>(index % TILE_COLUMNS);
    const float row = static_cast<float>(index / TILE_COLUMNS);
    const float middle = (TILE_COLUMNS - 1) / 2.0f;
    return {(middle - column) * TILE_SPACING, 0, (row - middle) * TILE_SPACING};
}

engine::Vec3 StageLayout::SpawnerPosition(int index, int count) {
    // A lone spawner stands in the middle; returning early also keeps count - 1 below from being
    // zero.
    if (count <= 1) return {0, 0, SPAWN_Z};
    const float t = static_cast<float>(std::clamp(index, 0, count - 1)) / static_cast<float>(count - 1);
    return {-SPAWN_HALF_WIDTH + 2 * SPAWN_HALF_WIDTH * t, 0, SPAWN_Z};
}

}  // namespace content
