#pragma once
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/combat/PLAYER_TYPE.h"
#include "game/core/GameManager.h"

namespace content {

// The four commander templates, GameManager::skins 0 to 3: the default
// captain, ION, AGENT and the FLAMETHROWER heavy. Each root carries a Player of
// its type, an animator with "Idle", "Shoot" and "Reload", the model with both
// muzzles, and a hidden ammo panel whose label the round start shows.
class CommanderTemplates {
public:
    static constexpr int COUNT = 4;
    static constexpr float VIEW_DISTANCE = 120;   // from the tower past the spawn line
    static constexpr float SHOOT_LENGTH = 0.15f;  // seconds; short, so quick taps each fire
    static constexpr float SHOOT_EVENT_TIME = 0.02f;

    // "Prefabs/Commanders/<name>" of skin `index`, "" outside 0 to 3.
    static std::string Path(int index);
    // The commander type skin `index` stands for.
    static game::PLAYER_TYPE TypeOf(int index);
    static void Register(engine::World& world);
    // The template of skin `index`; nullptr with an error outside 0 to 3.
    static std::shared_ptr<engine::GameObject> Build(int index);
    // Fills `game`'s commander skins and its three shared bullet templates from
    // `world`'s resources; Register and ProjectileTemplates::Register come first.
    static void Assign(game::GameManager& game, engine::World& world);
};

}  // namespace content
