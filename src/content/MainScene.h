#pragma once
#include "engine/scene/GameObject.h"

namespace content {

// Builds the game's one scene in `world`: camera, managers and the resource
// paths of every template.
class MainScene {
public:
    static void Build(engine::World& world);
};

}  // namespace content
