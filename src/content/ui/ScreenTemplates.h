#pragma once
#include "engine/scene/GameObject.h"

namespace content {

// Registers every screen template under "Prefabs/UI/".
class ScreenTemplates {
public:
    static void Register(engine::World& world);
};

}  // namespace content
