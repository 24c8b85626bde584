/*
 * Answers the questions a gun asks before it fires: which colliders are near, whether a target is
 * close enough and within the view cone, and whether a straight shot meets anything. The physics
 * queries look up the world's physics system on each call and report nothing found when there is
 * none; the range and angle tests are plain geometry.
 */
#include "game/combat/WeaponSight.h"

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace game {

int WeaponSight::EnemyMask() { return engine::LayerMask::GetMask("Enemy"); }

std::vector<engine::Ref<engine::Collider>> WeaponSight::Overlap(engine::World& world, engine::Vec3 center, float radius,
                                                                int layerMask) {
    std::vector<engine::Ref<engine::Collider>> found;
    auto* physics = world.System<engine::Physics>();
    if (!physics) return found;
    for (engine::Collider* c : physics->OverlapSphere(center, radius, layerMask)) found.emplace_back(c);
    return found;
}

engine::Ref<engine::Collider> WeaponSight::First(engine::World& world, engine::Vec3 center, float radius,
                                                 int layerMask) {
    auto* physics = world.System<engine::Physics>();
    return physics ? engine::Ref<engine::Collider>(physics->OverlapSphereFirst(center, radius, layerMask)) : nullptr;
}

bool WeaponSight::InRange(engine::Vec3 from, engine::Vec3 to, float radius) {
    return engine::Vec3::Distance(from, to) < radius;
}

bool WeaponSight::InView(const engine::Transform& shooter, engine::Vec3 target, float viewAngle) {
    engine::Vec3 direction = (target - shooter.Position()).Normalized();
    // viewAngle counts to one side of the axis: 45 accepts a cone 90 degrees wide, and anything
    // above 180 accepts every direction.
    return engine::Vec3::Angle(shooter.Forward(), direction) < viewAngle;
}

bool WeaponSight::RayHits(engine::World& world, const engine::Transform& shooter, float distance) {
    auto* physics = world.System<engine::Physics>();
    if (!physics) return false;
    engine::Ray ray{shooter.Position(), shooter.Forward().Normalized()};
    return physics->Raycast(ray, distance).has_value();
}

engine::GameObject* WeaponSight::TargetObject(const engine::Ref<engine::Collider>& collider) {
    engine::Collider* c = collider.Get();
    if (!c) return nullptr;
    // The result is a raw pointer that keeps nothing alive, so use it at once and do not store it
    // across frames.
    auto owner = c->OwnerShared();
    return owner && !owner->Destroyed() ? owner.get() : nullptr;
}

}  // namespace game
