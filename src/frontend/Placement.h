#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

namespace frontend {

// World placement, composed top-down exactly as Transform::Position/Rotation/LossyScale do.
struct Placement {
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 scale{1, 1, 1};

    Placement Child(const engine::Transform& t) const {
        return {position + rotation * engine::Vec3::Scale(scale, t.LocalPosition()), rotation * t.LocalRotation(),
                engine::Vec3::Scale(scale, t.LocalScale())};
    }
};

}  // namespace frontend
