#include "game/presentation/HitFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/combat/Enemy.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/DamageNumbers.h"

namespace game {

bool HitFeedback::OnMessage(std::string_view name, const std::any& arg) {
    if (name != Enemy::DAMAGE_MESSAGE) return false;
    float damage = 0;
    Enemy* enemy = Owner().GetComponent<Enemy>();
    // Enemy logs a damage that is not a number; a hit it ignored shows nothing here.
    if (enemy && Enemy::ReadDamage(arg, damage) && std::isfinite(damage)) OnHit(*enemy, damage);
    return true;
}

void HitFeedback::OnHit(Enemy& enemy, float damage) {
    // Enemy has already taken the hit: dead now means this hit killed it, unless a
    // number for the death was shown before (a second shot at a falling zombie) or
    // the nuke killed it (dead with health left), when Enemy ignored the hit.
    if (sawDeath || (enemy.IsDead() && enemy.Health() > 0)) return;
    const bool lethal = enemy.IsDead();
    sawDeath = lethal;
    if (DamageNumbers* numbers = DamageNumbers::Find())
        numbers->Show(Owner().GetTransform().Position() + engine::Vec3{0, height + NUMBER_HEIGHT, 0}, damage, lethal);
    if (lethal) {
        EndFlash();  // the dead are not lit
        if (boss) CameraShake::ShakeCamera(CameraShake::BOSS_SECONDS, CameraShake::BOSS_AMPLITUDE);
        return;
    }
    StartFlash(enemy);
    flinchLeft = FLINCH_SECONDS;
}

void HitFeedback::StartFlash(Enemy& enemy) {
    if (!Flashing()) {
        flashed.clear();
        for (const auto& ref : enemy.BodyParts()) {
            auto part = ref.Lock();
            if (!part || part->emissive) continue;  // the glowing eyes stay as they are
            part->emissive = true;
            flashed.push_back(ref);
        }
    }
    flashLeft = FLASH_SECONDS;
    ResumeUpdates();
}

void HitFeedback::EndFlash() {
    for (const auto& ref : flashed)
        if (auto part = ref.Lock()) part->emissive = false;
    flashed.clear();
    flashLeft = 0;
}

void HitFeedback::Update() {
    const float dt = GetWorld().GetTime().deltaTime;
    flinchLeft = std::max(flinchLeft - dt, 0.0f);
    if (Flashing()) {
        flashLeft -= dt;
        if (flashLeft <= 0) EndFlash();
    }
    if (!Flashing() && flinchLeft <= 0) PauseUpdates();
}

}  // namespace game
