/*
 * Runs the cycle the troop weapons share: cool down, search, aim, fire. In each frame of play
 * Update either adds the frame's time to cooldownFire or, once that has passed fireRate, searches
 * for a target. A target in range and view is kept in enemy and "Shoot" is requested from the
 * animator; the shot itself follows later, when the "Shoot" message reaches OnMessage. The search
 * leaves cooldownFire alone, so it repeats each frame until a shot sets the counter back.
 */
#include "game/combat/TroopWeapon.h"

#include "engine/scene/World.h"
#include "game/combat/WeaponSight.h"
#include "game/core/GameManager.h"

namespace game {

float TroopWeapon::StarDamage(float base, int star) {
    return base + STAR_DAMAGE_STEP * static_cast<float>(star) - STAR_DAMAGE_STEP;
}

bool TroopWeapon::IsGameplay() {
    GameManager* game = GameManager::Instance();
    return game && game->IsGameplay();
}

void TroopWeapon::Awake() {
    layerMask = WeaponSight::EnemyMask();
    animator = Owner().GetComponentInChildren<engine::Animator>(true);
}

void TroopWeapon::Update() {
    if (!IsGameplay()) return;  // the cooldown freezes outside play
    BeforeCooldown();
    CooldownStep();
}

void TroopWeapon::CooldownStep() {
    // Strictly greater: with a fireRate of 2, a counter at exactly 2 still gets one more frame
    // added before the first search.
    if (cooldownFire > fireRate)
        GetEnemyInRange(Owner().GetTransform().Position(), viewDistance);
    else
        cooldownFire += GetWorld().GetTime().deltaTime;
}

SEARCH_RESULT TroopWeapon::GetEnemyInRange(engine::Vec3 center, float radius) {
    // Only the first collider counts, in the engine's order (no sorting, no second
    // candidate), so the search asks for no more than that one.
    hitColliders.clear();
    if (auto first = WeaponSight::First(GetWorld(), center, radius, layerMask); first.Alive())
        hitColliders.push_back(first);
    SEARCH_RESULT result = SEARCH_RESULT::NONE;
    if (engine::GameObject* target = hitColliders.empty() ? nullptr : WeaponSight::TargetObject(hitColliders.front())) {
        engine::Transform& self = Owner().GetTransform();
        const engine::Vec3 at = target->GetTransform().Position();
        // The sphere can touch the edge of a collider whose object lies farther away, so the
        // distance to the object's own position is tested again, measured from the troop and not
        // from `center`.
        if (!WeaponSight::InRange(self.Position(), at, radius)) {
            result = SEARCH_RESULT::OUT_OF_RANGE;
        } else if (!WeaponSight::InView(self, at, viewAngle)) {
            result = SEARCH_RESULT::OUT_OF_VIEW;
        } else {
            self.LookAt(at);
            enemy = hitColliders.front();
            // A "Shoot" already playing is not restarted, so its event fires once.
            if (auto a = animator.Lock()) a->Play("Shoot");
            result = SEARCH_RESULT::AIMED;
        }
    }
    AfterSearch(result);
    return result;
}

bool TroopWeapon::ShotRayHits() const { return WeaponSight::RayHits(GetWorld(), Owner().GetTransform(), viewDistance); }

engine::Vec3 TroopWeapon::MuzzlePosition(const engine::GameObject* muzzle) const {
    return (muzzle ? *muzzle : Owner()).GetTransform().Position();
}

void TroopWeapon::DamageTarget(engine::GameObject& target, float damage) {
    // The message carries a float, and a receiver has to cast the any to exactly that type.
    target.SendMessage("AddDamage", std::any(damage));
}

bool TroopWeapon::OnMessage(std::string_view name, const std::any&) {
    if (name != "Shoot") return false;
    Shoot();
    return true;
}

void TroopWeapon::Reflect(engine::Reflector& r) {
    r.Field("miniType", miniType);
    r.Field("star", star);
    r.Field("fireRate", fireRate);
    r.Field("cooldownFire", cooldownFire);
    r.Field("viewDistance", viewDistance);
    r.Field("viewAngle", viewAngle);
    r.Refs("hitColliders", hitColliders);
    r.Field("layerMask", layerMask);
    r.Field("enemy", enemy);
    r.Field("animator", animator);
    r.Method("Shoot", [this] { Shoot(); });
}

}  // namespace game
