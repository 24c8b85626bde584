#pragma once
#include "engine/scene/GameObject.h"
#include "game/combat/PLAYER_TYPE.h"

namespace content {

// The points of a commander model its shots leave from.
struct CommanderLookParts {
    engine::GameObject* model = nullptr;
    engine::GameObject* muzzle = nullptr;
    engine::GameObject* muzzle2 = nullptr;
};

// The low-poly look of the four commanders, each with its own silhouette: the
// captain with a scoped rifle, the ION trooper with twin arm cannons, the agent
// in a dark suit with a pistol and a hand cannon, and the armoured heavy with a
// rotary gun.
class CommanderLook {
public:
    static constexpr float HEIGHT = 3.2f;  // feet to crown, model units

    // Builds the model of `type` as a child "Model" of `parent`, facing +Z with
    // its feet at y = 0. Both muzzles are always set.
    static CommanderLookParts Build(engine::GameObject& parent, game::PLAYER_TYPE type);
};

}  // namespace content
