#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// The four stage templates "Prefabs/Stages/Stage1" to "Stage4": a LevelController
// root with the board, sell area, tower, finish zone, loss explosion, spawners,
// the zombie and boss templates (under an inactive "Templates" node) and the
// scenery that sets each stage apart.
class StageTemplates {
public:
    static void Register(engine::World& world);
    // The template of stage `stage` (1..4); nullptr with an error outside.
    static std::shared_ptr<engine::GameObject> Build(int stage);
};

}  // namespace content
