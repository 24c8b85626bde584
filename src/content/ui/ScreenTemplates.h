#pragma once
#include "engine/scene/World.h"

namespace content {

// Registers every screen template under "Prefabs/UI/".
class ScreenTemplates {
public:
    static void Register(engine::World& world);
};

}  // namespace content
