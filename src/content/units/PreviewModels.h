#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace content {

// The rig of the new-troop popup and the recruit screen: a "TroopPreview" object
// holding the 30 troop models (all hidden, all at one size; TroopPreview::SetTroop
// shows one) on a slowly swaying turntable, with a camera framing them. The whole
// rig lies on its own layer, which only its camera draws, and stands off the
// stage, behind the board camera.
class PreviewModels {
public:
    static constexpr const char* LAYER = "Preview";
    static constexpr engine::Vec3 POSITION{60, 0, 60};
    // Far enough back that every model, its gear swung to either side, stays
    // inside a portrait picture (the recruit screen's) as well as a wide one.
    static constexpr engine::Vec3 CAMERA_OFFSET{0, 2.3f, 9.4f};  // from POSITION
    static constexpr engine::Vec3 LOOK_OFFSET{0, 1.6f, 0};       // what the camera aims at
    static constexpr float SWAY_SECONDS = 6;                     // one sway left and right
    static constexpr float SWAY_DEGREES = 30;
    // The turntable's angle about Y at `t` (0..1) of a sway.
    static float SwayAngle(float t);

    // Builds the rig in `world` and returns its root; its TroopPreview lists the
    // models as skins[type * 5 + tier - 1]. The camera starts disabled.
    static std::shared_ptr<engine::GameObject> Build(engine::World& world);
};

}  // namespace content
