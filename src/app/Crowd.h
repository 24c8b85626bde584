#pragma once
// The benchmarks' crowd (the render and frame benchmarks, and the console's
// `crowd N` for the page's): zombies cloned through the stage's own path, too
// tough to die, walked back to the far end before they reach the base, so a
// round holds the same crowd for as many frames as it is measured.
#include "engine/core/Random.h"
#include "game/combat/Enemy.h"
#include "game/combat/LevelController.h"

namespace app::crowd {

constexpr float TOUGH = 1e9f;                // nothing dies during a run
constexpr float FAR_Z = -108, NEAR_Z = -25;  // zombies past NEAR_Z walk back to FAR_Z
constexpr float LANE_HALF_WIDTH = 12;

// Zombies alive on the stage.
inline int AliveZombies(const game::LevelController& stage) {
    int alive = 0;
    for (const auto& entry : stage.zombieList)
        if (auto zombie = entry.Lock())
            if (auto* enemy = zombie->GetComponent<game::Enemy>(); enemy && !enemy->IsDead()) alive++;
    return alive;
}

// Clones zombies until `count` are alive, spread over the road; the spawners
// count their quota as handed out.
inline void FillCrowd(game::LevelController& stage, engine::Random& random, int count) {
    stage.currSpawn = stage.maxSpawn;
    for (int i = AliveZombies(stage); i < count; ++i) {
        auto source = stage.ZombieTemplate(i % static_cast<int>(stage.Zombies.size()));
        engine::Vec3 at{random.Range(-LANE_HALF_WIDTH, LANE_HALF_WIDTH), 0, random.Range(FAR_Z, NEAR_Z)};
        if (game::Enemy* enemy = stage.CloneZombie(source, at)) enemy->SetHealth(TOUGH);
    }
}

// Every zombie past NEAR_Z back to FAR_Z.
inline void WalkCrowdBack(game::LevelController& stage) {
    for (const auto& entry : stage.zombieList)
        if (auto zombie = entry.Lock()) {
            engine::Transform& t = zombie->GetTransform();
            engine::Vec3 at = t.Position();
            if (at.z > NEAR_Z) t.SetPosition({at.x, at.y, FAR_Z});
        }
}

}  // namespace app::crowd
