#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

// The sight tests every gun of the game shares, troops and commander alike.
class WeaponSight {
public:
    // The mask of the physics layer the zombies stand on.
    static int EnemyMask();
    // Every enabled collider on `layerMask` overlapping the sphere, in the
    // engine's order; nothing in a world without a physics system.
    static std::vector<engine::Ref<engine::Collider>> Overlap(engine::World& world, engine::Vec3 center, float radius,
                                                              int layerMask);
    // Strictly closer than `radius`: a target exactly at the edge is out.
    static bool InRange(engine::Vec3 from, engine::Vec3 to, float radius);
    // The angle between the forward axis of `shooter` and the way to `target`
    // is strictly below `viewAngle` degrees.
    static bool InView(const engine::Transform& shooter, engine::Vec3 target, float viewAngle);
    // The first collider Overlap would list, or nothing: the troops' search uses no other.
    static engine::Ref<engine::Collider> First(engine::World& world, engine::Vec3 center, float radius, int layerMask);
    // A ray from `shooter` along its forward axis meets any collider within `distance`.
    static bool RayHits(engine::World& world, const engine::Transform& shooter, float distance);
    // The object the collider sits on, or nothing once either is gone.
    static engine::GameObject* TargetObject(const engine::Ref<engine::Collider>& collider);
};

}  // namespace game
