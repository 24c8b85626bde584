#include "game/combat/Bomb.h"

#include <any>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenFactory.h"
#include "game/combat/WeaponSight.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"

namespace game {

void Bomb::Awake() { layerMask = WeaponSight::EnemyMask(); }

void Bomb::AirTime(engine::Vec3 enemyPos, float airTime, float radiusBomb) {
    if (!std::isfinite(airTime) || airTime < 0) {
        engine::Log::Warning("Bomb: flight time " + std::to_string(airTime) + " is unusable, landing at once");
        airTime = 0;
    }
    engine::Ref<Bomb> self(this);
    // Jump count 0 counts as a single hop.
    engine::tween::Jump(Owner(), enemyPos, JUMP_POWER, 0, airTime).OnComplete([self, radiusBomb] {
        if (Bomb* bomb = self.Get()) bomb->ExplosionDamage(bomb->Owner().GetTransform().Position(), radiusBomb);
    });
}

void Bomb::ExplosionDamage(engine::Vec3 center, float radius) {
    // Taken first: the blast must see the field as it was at the landing.
    auto hits = WeaponSight::Overlap(GetWorld(), center, radius, layerMask);
    if (auto* audio = AudioManager::Instance()) audio->PlaySFX(SFX::BOMB);
    // Parented to the bomb, which is gone before the effect appears, so the effect stands free.
    if (auto* particles = ParticleManager::Instance())
        particles->StartParticle("Grenade_Rocket_Explosion", Owner().GetTransform().Position(), EFFECT_SECONDS,
                                 ParticleManager::Parent(OwnerShared()), radius * EFFECT_SCALE_PER_UNIT);
    for (const auto& hit : hits)
        if (engine::GameObject* target = WeaponSight::TargetObject(hit))
            target->SendMessage("AddDamage", std::any(bombDamage), false);
    GetWorld().Destroy(Owner());
}

void Bomb::Reflect(engine::Reflector& r) {
    r.Field("bombDamage", bombDamage);
    r.Field("layerMask", layerMask);
}

}  // namespace game
