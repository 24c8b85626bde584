#include "content/units/PreviewModels.h"

#include <string>

#include "content/Primitives.h"
#include "content/units/TroopLook.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "game/board/TroopPreview.h"
#include "game/board/TroopType.h"

namespace content {
namespace {
using engine::GameObject;

void Spin(GameObject& turntable) {
    auto animator = turntable.AddComponent<engine::Animator>();
    animator->AddState({"Spin", PreviewModels::SPIN_SECONDS, true, "", {}, [](GameObject& o, float t) {
                            o.GetTransform().SetLocalEulerAngles({0, 360 * t, 0});
                        }});
    animator->defaultState = "Spin";
}

// A camera for the popup's view; off, so it never competes with the game camera.
void PreviewCamera(GameObject& root) {
    GameObject& node = Primitives::Node(root, "PreviewCamera", PreviewModels::CAMERA_OFFSET);
    node.tag = "PreviewCamera";
    node.GetTransform().LookAt(PreviewModels::POSITION + PreviewModels::LOOK_OFFSET);
    auto camera = node.AddComponent<engine::Camera>();
    camera->fieldOfView = 35;
    camera->SetEnabled(false);
}

// Built outside the world and cloned in once, like every other template.
std::shared_ptr<GameObject> Rig() {
    auto root = std::make_shared<GameObject>("TroopPreview");
    root->GetTransform().SetPosition(PreviewModels::POSITION);
    auto preview = root->AddComponent<game::TroopPreview>();
    GameObject& turntable = Primitives::Node(*root, "Turntable");
    for (int type = 0; type < game::TROOP_TYPE_COUNT; type++)
        for (int tier = game::TROOP_TIER_MIN; tier <= game::TROOP_TIER_MAX; tier++) {
            GameObject& skin = Primitives::Node(turntable, game::TroopName(type) + "_0" + std::to_string(tier));
            TroopLook::Build(skin, type, tier);
            skin.SetActive(false);
            preview->skins[static_cast<size_t>(type * game::TROOP_TIER_MAX + tier - 1)] = &skin;
        }
    Spin(turntable);
    PreviewCamera(*root);
    return root;
}

}  // namespace

std::shared_ptr<GameObject> PreviewModels::Build(engine::World& world) { return world.Instantiate(*Rig()); }

}  // namespace content
