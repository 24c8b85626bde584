#pragma once
#include <cstdint>

#include "content/stages/StageTheme.h"
#include "engine/scene/GameObject.h"

namespace content {

// The low-poly scenery of a stage: ground, the zombies' lane and props along
// both sides of it. Scenery has no colliders, so no query ever meets it.
class StageProps {
public:
    // Ground, lane and a "Props" node under `stage`, marked static; the same `seed` gives the same field.
    static void Build(engine::GameObject& stage, const StageTheme& theme, uint32_t seed);
    // One prop of `kind` under `parent`, standing at `position`, turned `yaw` degrees.
    static engine::GameObject& Prop(engine::GameObject& parent, PROP kind, const StageTheme& theme,
                                    engine::Vec3 position, float yaw, float scale);
};

}  // namespace content
