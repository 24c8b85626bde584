#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/World.h"

namespace content {

// The rig of the new-troop popup: a "TroopPreview" object holding the 30 troop
// models (all hidden; TroopPreview::SetTroop shows one) on a slow turntable,
// with a camera framing them. It stands off the stage, behind the board
// camera, so the game's own views never see it.
class PreviewModels {
public:
    static constexpr engine::Vec3 POSITION{60, 0, 60};
    static constexpr engine::Vec3 CAMERA_OFFSET{0, 1.6f, 6.5f};  // from POSITION
    static constexpr engine::Vec3 LOOK_OFFSET{0, 1.3f, 0};       // what the camera aims at
    static constexpr float SPIN_SECONDS = 8;                     // one turn of the turntable

    // Builds the rig in `world` and returns its root; its TroopPreview lists the
    // models as skins[type * 5 + tier - 1]. The camera starts disabled.
    static std::shared_ptr<engine::GameObject> Build(engine::World& world);
};

}  // namespace content
