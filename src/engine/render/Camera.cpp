/*
 * Registers the camera with its world, exposes its settings to reflection and projects world
 * points onto the screen.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void Camera::Awake() { GetWorld().Track(*this); }

void Camera::Reflect(Reflector& r) {
    r.Field("fieldOfView", fieldOfView);
    r.Field("nearClipPlane", nearClipPlane);
    r.Field("farClipPlane", farClipPlane);
    r.Field("cullingMask", cullingMask);
}

float Camera::Aspect() const {
    // Without an owner or a world there is no screen to ask, so the view counts as square.
    auto o = OwnerShared();
    return o && o->GetWorld() ? o->GetWorld()->GetScreen().Aspect() : 1.0f;
}

std::optional<Vec2> Camera::WorldToScreenPoint(Vec3 worldPoint, Vec2 screenSize) const {
    auto o = OwnerShared();
    if (!o || screenSize.x <= 0 || screenSize.y <= 0) return std::nullopt;
    const Transform& t = o->GetTransform();
    Vec3 local = t.Rotation().Inverse() * (worldPoint - t.Position());
    // Written as a negation so that NaN is refused too; the margin keeps the divisions below away
    // from zero.
    if (!(local.z > 1e-6f)) return std::nullopt;
    // Same clamp and projection as the ray, so a projected point casts back onto itself.
    float fov = std::isfinite(fieldOfView) ? Clamp(fieldOfView, 0.01f, 179.0f) : 60.0f;
    float tanHalf = std::tan(fov * DEG2RAD * 0.5f);
    float aspect = screenSize.x / screenSize.y;
    float nx = local.x / (local.z * tanHalf * aspect);
    float ny = local.y / (local.z * tanHalf);
    // At 90 degrees on a 200 by 100 screen, local (2, 1, 2) gives nx = ny = 0.5 and the pixel
    // (150, 75).
    return Vec2{(nx + 1) * 0.5f * screenSize.x, (ny + 1) * 0.5f * screenSize.y};
}

}  // namespace engine
