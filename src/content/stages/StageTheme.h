#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace content {

// The kinds of low-poly props a stage scatters along its field.
enum class PROP { TREE, PINE, DEAD_TREE, ROCK, CRATE, FENCE, RUINED_WALL, CACTUS, BARREL, WRECK };

// How one stage looks and how hard it pushes: colours, props and spawners.
struct StageTheme {
    std::string name;
    engine::Color ground;
    engine::Color lane;    // the trodden strip the zombies walk
    engine::Color stone;   // tower, pad base and spawner gates
    engine::Color accent;  // flags and trims
    std::vector<PROP> props;
    int propCount = 0;  // props on each side of the lane
    int spawnerCount = 3;
    float spawnRate = 2;  // seconds between two spawns of one spawner
    // Walking speed of each boss template (by boss index). The boss of a boss
    // level and the mini-bosses cloned from a boss template keep it.
    std::array<float, 3> bossSpeed{1.2f, 1.4f, 1.6f};

    // The theme of stage `stage` (1..4); other numbers fall back to stage 1 with a warning.
    static const StageTheme& Of(int stage);
};

}  // namespace content
