#pragma once
#include "engine/scene/GameObject.h"
#include "game/ui/UIBaseIsland.h"

namespace content {

// The low-poly model of a base building at one level, 1 to 10: each level is a
// little bigger than the one before, adds a part of its own, and changes the
// trim from steel to bronze, silver and, at the top, gold. The front faces +Z,
// toward the island camera.
class BuildingModels {
public:
    static constexpr int LEVELS = game::UIBaseIsland::MAX_LEVEL;
    // A child "Level<level>" of `site`, inactive; nullptr-free: levels outside 1..10 are clamped.
    static engine::GameObject& Build(engine::GameObject& site, game::BASE_TYPE type, int level);
    // The trim colour of a level's tier.
    static engine::Color Trim(int level);
};

}  // namespace content
