#pragma once
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"

namespace content {

// The bullet and bomb templates under "Prefabs/Projectiles/": three bullets
// (the shared one, the ION commander's, the Flamethrower troop's), each a
// Bullet with a short glowing trail, and the two bombs, a grenade for the
// Bomber and a rocket for the Bazooka, each a Bomb with a smoke trail.
class ProjectileTemplates {
public:
    static constexpr const char* BULLET_PATH = "Prefabs/Projectiles/Bullet";
    static constexpr const char* BULLET_ION_PATH = "Prefabs/Projectiles/BulletIon";
    static constexpr const char* BULLET_FLAME_PATH = "Prefabs/Projectiles/BulletFlame";
    static constexpr const char* GRENADE_PATH = "Prefabs/Projectiles/Grenade";
    static constexpr const char* ROCKET_PATH = "Prefabs/Projectiles/Rocket";

    static void Register(engine::World& world);
    // The bomb of troop `type`: the grenade for the Bomber (1), the rocket for
    // the Bazooka (3), "" for any other type.
    static std::string BombPath(int type);

    static std::shared_ptr<engine::GameObject> BuildBullet();
    static std::shared_ptr<engine::GameObject> BuildIonBullet();
    static std::shared_ptr<engine::GameObject> BuildFlameBullet();
    static std::shared_ptr<engine::GameObject> BuildGrenade();
    static std::shared_ptr<engine::GameObject> BuildRocket();
};

}  // namespace content
