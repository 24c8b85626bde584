/*
 * Turns a shot into a thrown bomb. Shoot clones the template at the muzzle, launches the clone at
 * the target's present position, hands it the damage and then drops the target.
 */
#include "game/combat/BombWeapon.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/combat/Bomb.h"
#include "game/combat/WeaponSight.h"

namespace game {

void BombWeapon::Shoot() {
    engine::GameObject* target = WeaponSight::TargetObject(enemy);
    if (!target || !ShotRayHits()) return;
    // Reset before the template is looked up, so a weapon with no bomb to throw still waits out
    // its cooldown.
    cooldownFire = 0;
    auto source = bombGO.Lock();
    std::shared_ptr<Bomb> bomb;
    if (source) {
        auto clone = GetWorld().Instantiate(*source);
        clone->GetTransform().SetPosition(MuzzlePosition(Muzzle()));
        bomb = clone->GetComponentShared<Bomb>();
    }
    if (bomb) {
        // Aimed at where the zombie stands now: it lands there even if the zombie walks on.
        bomb->AirTime(target->GetTransform().Position(), airTime, radiusBomb);
        // The bomb reads this in ExplosionDamage, so writing it after the launch is in time as
        // long as the landing comes later.
        bomb->bombDamage = ShotDamage(bombDamage);
    } else if (!warnedNoBomb) {
        warnedNoBomb = true;
        engine::Log::Warning(std::string(TypeName()) + " on " + Owner().name + " has no bomb template to throw");
    }
    enemy.Reset();
}

void BombWeapon::Reflect(engine::Reflector& r) {
    TroopWeapon::Reflect(r);
    r.Field("bombDamage", bombDamage);
    r.Field("airTime", airTime);
    r.Field("radiusBomb", radiusBomb);
    r.Field("bombGO", bombGO);
    r.Field("muzzle", muzzle);
}

}  // namespace game
