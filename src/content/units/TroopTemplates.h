#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace content {

// The 30 troop templates, "Prefabs/Units/<TypeName>/S00<type + 1>_0<tier>": a
// Character, one weapon of the type built for the tier, a shooting animation,
// three star icons and the troop's low-poly look. No collider, so a troop
// never hides its tile from the drag ray.
class TroopTemplates {
public:
    static constexpr float REST_SCALE = 0.5f;  // what a merge punch returns to
    // Seconds of the "Shoot" state; shorter than the quickest cooldown, since a
    // "Shoot" request while the state still plays is not a new shot.
    static constexpr float SHOOT_LENGTH = 0.2f;
    static constexpr float SHOOT_EVENT_TIME = 0.06f;  // when the state fires its "Shoot" event

    // Registers all 30 paths; the bomb throwers take their bomb templates from
    // `world`'s resources when first built.
    static void Register(engine::World& world);
    // The template of `type` (0..5) at `tier` (1..5); nullptr with an error outside.
    static std::shared_ptr<engine::GameObject> Build(engine::World& world, int type, int tier);
};

}  // namespace content
