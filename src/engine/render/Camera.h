#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// A perspective camera; its aspect follows the world's screen.
class Camera : public Behaviour<Camera> {
public:
    static constexpr const char* TYPE_NAME = "Camera";
    void Reflect(Reflector& r) override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    float Aspect() const;
    // The screen point (pixels, origin bottom-left) that `worldPoint` projects to,
    // the inverse of Physics::ScreenPointToRay; nothing for a point behind the camera.
    std::optional<Vec2> WorldToScreenPoint(Vec3 worldPoint, Vec2 screenSize) const;
};

}  // namespace engine
