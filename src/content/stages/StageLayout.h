#pragma once
#include "engine/core/Math.h"

namespace content {

// Where the parts of every stage stand, fitted to the game's camera poses: the
// board camera looks down at about (1, 0, 5) from behind the pad (+Z), the round
// camera sees the field from z = 13 out to z = -110, and zombies walk toward +Z.
struct StageLayout {
    static constexpr int STAGE_COUNT = 4;
    static constexpr int TILE_COLUMNS = 4;
    static constexpr int TILE_ROWS = 4;
    static constexpr int TILE_COUNT = TILE_COLUMNS * TILE_ROWS;
    static constexpr float TILE_SPACING = 2.2f;
    static constexpr engine::Vec3 PAD_CENTER{1, 0, 5};
    static constexpr engine::Vec3 TILE_COLLIDER{2, 0.2f, 2};

    // Beside the pad toward the board camera.
    static constexpr engine::Vec3 SELL_POSITION{1, 0, 11.3f};
    static constexpr engine::Vec3 SELL_COLLIDER{3.4f, 0.6f, 2.4f};
    static constexpr float SELL_LABEL_HEIGHT = 2.8f;

    static constexpr engine::Vec3 TOWER_POSITION{-6.4f, 0, 4.5f};
    static constexpr float TOWER_TOP = 6.7f;

    // Across the field just in front of the pad, between it and the zombies.
    static constexpr engine::Vec3 FINISH_CENTER{1, 1, -2};
    static constexpr engine::Vec3 FINISH_SIZE{64, 3, 2};

    static constexpr float SPAWN_Z = -105;
    static constexpr float SPAWN_HALF_WIDTH = 12;
    static constexpr float FIELD_NEAR_Z = 13;
    static constexpr float FIELD_FAR_Z = -110;
    // Props stay outside the lane the zombies walk.
    static constexpr float LANE_HALF_WIDTH = 15;

    // Tile `index` (0..15) relative to the pad: row by row from the row nearest
    // the zombies, each row from screen-left (+X, as the camera looks toward -Z).
    static engine::Vec3 TileOffset(int index);
    // Spawner `index` of `count`, spread evenly across the far end of the field.
    static engine::Vec3 SpawnerPosition(int index, int count);
};

}  // namespace content
