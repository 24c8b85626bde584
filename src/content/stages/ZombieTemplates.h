#pragma once
#include "engine/scene/GameObject.h"

namespace content {

// The zombie and boss templates a stage keeps under its inactive "Templates"
// node: a body of primitives under "Body", armed by ZombieParts with its Enemy,
// health bar and animations. Each faces +Z (the way it walks), stands on the
// "Enemy" layer with a capsule collider on its root, and keeps its root at unit
// scale: the spawner scales mini-bosses by setting the root's scale.
class ZombieTemplates {
public:
    static constexpr int ZOMBIE_COUNT = 17;  // ordinary zombies, indices 0 to 16
    static constexpr int BOSS_COUNT = 3;
    static constexpr int ENEMY_LAYER = 8;

    // Ordinary zombie `index`: later ones are darker and larger.
    static engine::GameObject& Zombie(engine::GameObject& parent, int index);
    // Boss `index`: a hulking zombie, larger with each index, walking at `speed`
    // (each stage paces its own bosses).
    static engine::GameObject& Boss(engine::GameObject& parent, int index, float speed);
    // How much larger than a plain zombie the body of each is.
    static float ZombieSize(int index);
    static float BossSize(int index);
};

}  // namespace content
