/*
 * Narrows a bar mesh to an image's fill each frame.
 */
#include "game/combat/HealthBarView.h"

#include "engine/scene/GameObject.h"

namespace game {

void HealthBarView::Update() {
    auto image = fill.Lock();
    auto mesh = bar.Lock();
    if (!image || !mesh) return;
    const float share = engine::Clamp01(image->fillAmount);
    engine::Transform& t = mesh->GetTransform();
    const engine::Vec3 scale = t.LocalScale();
    t.SetLocalScale({width * share, scale.y, scale.z});
    const engine::Vec3 at = t.LocalPosition();
    // Keeps the +x edge still for a mesh one unit wide: width 4 and share 0.25 give length 1
    // centred at 1.5, ending at 2.
    t.SetLocalPosition({width * (1 - share) / 2, at.y, at.z});
}

}  // namespace game
