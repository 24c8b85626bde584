/*
 * Fires the guns and keeps their tracer line in place. BeforeCooldown pins the line's start to the
 * muzzle, and AfterSearch moves its end to the target or hides it. Finding a target does not fire
 * here: Shoot is a separate call that uses the `enemy` left by the search, checks the ray again
 * and then deals the damage at once.
 */
#include "game/combat/GunWeapon.h"

#include "game/combat/Bullet.h"
#include "game/combat/WeaponSight.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"

namespace game {
namespace {
constexpr float GUNFIRE_SECONDS = 1;
}

void GunWeapon::Awake() {
    TroopWeapon::Awake();
    lineRenderer = Owner().GetComponentInChildren<engine::LineRenderer>(true);
    if (auto line = lineRenderer.Lock()) {
        // Two points from the start, so both ends can be placed on their own.
        const engine::Vec3 at = Owner().GetTransform().Position();
        if (line->PositionCount() < 2) line->SetPositions({at, at});
    }
    SetTracerVisible(false);
}

void GunWeapon::SetTracerVisible(bool visible) {
    if (auto line = lineRenderer.Lock()) line->SetEnabled(visible);
}

// Moves only point 0, as the muzzle moves with the troop; point 1 keeps its last place until a
// search ends in AIMED.
void GunWeapon::BeforeCooldown() {
    if (auto line = lineRenderer.Lock()) line->SetPosition(0, MuzzlePosition(Muzzle()));
}

void GunWeapon::AfterSearch(SEARCH_RESULT result) {
    switch (result) {
        case SEARCH_RESULT::NONE:
        case SEARCH_RESULT::OUT_OF_RANGE: SetTracerVisible(false); break;
        case SEARCH_RESULT::OUT_OF_VIEW: break;  // the tracer is left as it is
        case SEARCH_RESULT::AIMED:
            // Only places the end point; the line is not switched on here.
            if (auto line = lineRenderer.Lock())
                if (engine::GameObject* target = WeaponSight::TargetObject(enemy))
                    line->SetPosition(1, target->GetTransform().Position());
            break;
    }
}

// The target can vanish between search and shot, so it is looked up again; without one nothing
// changes, not even the cooldown.
void GunWeapon::Shoot() {
    engine::GameObject* target = WeaponSight::TargetObject(enemy);
    if (!target) return;
    if (!ShotRayHits()) {
        SetTracerVisible(false);  // the cooldown stays expired: the troop searches again next frame
        return;
    }
    FireFrom(Muzzle(), *target);
    cooldownFire = 0;
    if (auto* audio = AudioManager::Instance()) audio->PlaySFX(gunSFX);
    // The second barrel adds a bullet and a flash but no damage: DamageTarget runs once per shot,
    // however many muzzles fire.
    if (const engine::GameObject* second = SecondMuzzle()) FireFrom(second, *target);
    DamageTarget(*target, ShotDamage(gunDamage));
    enemy.Reset();
}

// Visuals only: with no GameManager or ParticleManager the bullet or flash is skipped and Shoot
// still deals its damage.
void GunWeapon::FireFrom(const engine::GameObject* muzzle, engine::GameObject& target) {
    const engine::Vec3 at = MuzzlePosition(muzzle);
    if (GameManager* game = GameManager::Instance()) Bullet::Launch(GetWorld(), game->bullet, at, target);
    if (auto* particles = ParticleManager::Instance())
        particles->StartParticle("Gunfire", at, GUNFIRE_SECONDS, ParticleManager::Parent(OwnerShared()));
}

void GunWeapon::Reflect(engine::Reflector& r) {
    TroopWeapon::Reflect(r);
    r.Field("gunDamage", gunDamage);
    r.Field("lineRenderer", lineRenderer);
    r.Field("gunSFX", gunSFX);
}

}  // namespace game
