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
    // Tracked, so the renderer finds its camera each frame without walking the scene.
    void Awake() override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Layers whose objects this camera draws (bit n for layer n); every layer by default.
    int cullingMask = ~0;
    // Whether `mask` takes objects of `layer`; a layer outside 0..31 only with every layer.
    static bool MaskDraws(int mask, int layer) {
        if (mask == ~0) return true;
        return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
    }

    float Aspect() const;
    // The screen point (pixels, origin bottom-left) that `worldPoint` projects to,
    // the inverse of Physics::ScreenPointToRay; nothing for a point behind the camera.
    std::optional<Vec2> WorldToScreenPoint(Vec3 worldPoint, Vec2 screenSize) const;
};

}  // namespace engine
