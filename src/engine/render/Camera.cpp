#include "engine/render/Camera.h"

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void Camera::Reflect(Reflector& r) {
    r.Field("fieldOfView", fieldOfView);
    r.Field("nearClipPlane", nearClipPlane);
    r.Field("farClipPlane", farClipPlane);
}

float Camera::Aspect() const {
    auto o = OwnerShared();
    return o && o->GetWorld() ? o->GetWorld()->GetScreen().Aspect() : 1.0f;
}

}  // namespace engine
