#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "game/ui/UIUpgradeBase.h"

namespace content {

// The base island, far off the battlefield at x = 500 where the base screen's
// camera looks: sand and palms in open water, and a plot for each of the three
// buildings with its ten level models, its tap target and its name sign.
class BaseIsland {
public:
    static constexpr const char* PATH = "Prefabs/Base/Island";
    static constexpr const char* OBJECT_NAME = "BaseIsland";
    static constexpr engine::Vec3 CENTER{500, 0, -6};
    // Screen-left to screen-right as the island camera looks toward -Z, so each
    // plot stands above its panel on the base screen.
    static engine::Vec3 PlotPosition(game::BASE_TYPE type);

    // Registers the template and places the island in `world` once; a second
    // call returns the island already there.
    static engine::GameObject& Build(engine::World& world);
    static std::shared_ptr<engine::GameObject> BuildTemplate();
};

}  // namespace content
