#pragma once
#include <array>

#include "engine/scene/GameObject.h"

namespace content {

// Registers the effect templates under "Prefabs/VFX/": short particle bursts in
// flat colours, shown and removed by the particle manager.
class Effects {
public:
    static constexpr std::array<const char*, 6> NAMES = {
        "Zombie_Blood", "Merge", "Gunfire", "Reload", "Grenade_Rocket_Explosion", "Nuke"};
    static void Register(engine::World& world);
};

}  // namespace content
