#include "content/units/PreviewModels.h"

#include <cmath>
#include <string>

#include "content/Primitives.h"
#include "content/units/TroopLook.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/board/TroopPreview.h"
#include "game/board/TroopType.h"

namespace content {
namespace {
using engine::GameObject;

// A sway to either side rather than a full turn: a long barrel turned sideways
// would leave any picture that frames the troop well.
void Sway(GameObject& turntable) {
    auto animator = turntable.AddComponent<engine::Animator>();
    animator->AddState({"Sway", PreviewModels::SWAY_SECONDS, true, "", {}, [](GameObject& o, float t) {
                            o.GetTransform().SetLocalEulerAngles({0, PreviewModels::SwayAngle(t), 0});
                        }});
    animator->defaultState = "Sway";
}

void SetLayer(GameObject& object, int layer) {
    object.layer = layer;
    for (const auto& child : object.GetTransform().Children()) SetLayer(*child, layer);
}

// A camera for the popup's view; off, so it never competes with the game camera.
// It draws the rig's layer alone: the stage behind the models stays out of the picture.
void PreviewCamera(GameObject& root) {
    GameObject& node = Primitives::Node(root, "PreviewCamera", PreviewModels::CAMERA_OFFSET);
    node.tag = "PreviewCamera";
    node.GetTransform().LookAt(PreviewModels::POSITION + PreviewModels::LOOK_OFFSET);
    auto camera = node.AddComponent<engine::Camera>();
    camera->fieldOfView = 35;
    camera->cullingMask = engine::LayerMask::GetMask(PreviewModels::LAYER);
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
            // One model at a time fills the picture: its gear shows the tier, not its size.
            const float s = 1 / TroopLook::TierScale(tier);
            skin.GetTransform().SetLocalScale({s, s, s});
            TroopLook::Build(skin, type, tier);
            skin.SetActive(false);
            preview->skins[static_cast<size_t>(type * game::TROOP_TIER_MAX + tier - 1)] = &skin;
        }
    Sway(turntable);
    PreviewCamera(*root);
    SetLayer(*root, engine::LayerMask::NameToLayer(PreviewModels::LAYER));
    return root;
}

}  // namespace

float PreviewModels::SwayAngle(float t) { return SWAY_DEGREES * std::sin(2 * 3.14159265f * t); }

std::shared_ptr<GameObject> PreviewModels::Build(engine::World& world) { return world.Instantiate(*Rig()); }

}  // namespace content
