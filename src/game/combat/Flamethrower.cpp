/*
 * Drives the flame weapon through a round. The first Update in play switches the flame objects on
 * with their jets stopped, and later ones only run the cooldown step. AfterSearch turns each
 * search result into jets, sound and a shot. isPlayVFX records that the objects are on, and PutOut
 * relies on it to switch them off just once.
 */
#include "game/combat/Flamethrower.h"

#include "game/combat/Bullet.h"
#include "game/combat/WeaponSight.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"

namespace game {
namespace {
constexpr float GUNFIRE_SECONDS = 1;

void FlameSound(bool play) {
    if (auto* audio = AudioManager::Instance()) audio->PlayFlame(play);
}
}  // namespace

void Flamethrower::Awake() {
    TroopWeapon::Awake();
    // Done step by step instead of through PutOut, which returns early while isPlayVFX is false.
    StopFlames();
    SetFlamesActive(false);
    FlameSound(false);
}

void Flamethrower::Update() {
    if (!IsGameplay()) {
        PutOut();
        return;
    }
    if (!isPlayVFX) {
        SetFlamesActive(true);
        StopFlames();  // lit, but no jet until there is a target
        isPlayVFX = true;
    }
    CooldownStep();
}

// The loss hides the board in the frame play stops, before any update could see it.
void Flamethrower::OnDisable() { PutOut(); }

// Reached on every frame outside play and again on disable; the guard makes the repeats do
// nothing, so the shared loop is not told to stop each frame.
void Flamethrower::PutOut() {
    if (!isPlayVFX) return;
    SetFlamesActive(false);
    FlameSound(false);
    isPlayVFX = false;
}

void Flamethrower::AfterSearch(SEARCH_RESULT result) {
    switch (result) {
        case SEARCH_RESULT::NONE:
        case SEARCH_RESULT::OUT_OF_VIEW: StopFlames(); break;
        case SEARCH_RESULT::OUT_OF_RANGE: break;  // keeps burning as it was
        case SEARCH_RESULT::AIMED:
            // Shoot may decline when its ray misses, yet the jets and the loop start either way.
            Shoot();
            PlayFlames();
            FlameSound(true);  // restarts the shared loop
            break;
    }
}

// A missing target or a missed ray returns before cooldownFire is reset, so the cooldown restarts
// only after a real burst. The target is cleared last, so the next burst needs a new search
// result.
void Flamethrower::Shoot() {
    engine::GameObject* target = WeaponSight::TargetObject(enemy);
    if (!target || !ShotRayHits()) return;
    const engine::Vec3 at = MuzzlePosition(Muzzle());
    if (GameManager* game = GameManager::Instance()) Bullet::Launch(GetWorld(), game->bulletFlame, at, *target);
    if (auto* particles = ParticleManager::Instance())
        particles->StartParticle("Gunfire", at, GUNFIRE_SECONDS, ParticleManager::Parent(OwnerShared()));
    cooldownFire = 0;
    DamageTarget(*target, ShotDamage(gunDamage));
    enemy.Reset();
}

// Switches whole flame objects, whereas StopFlames and PlayFlames only control the jets on them.
void Flamethrower::SetFlamesActive(bool active) {
    for (const auto& flame : flameVFX)
        if (auto f = flame.Lock())
            if (auto o = f->OwnerShared()) o->SetActive(active);
}

void Flamethrower::StopFlames() {
    for (const auto& flame : flameVFX)
        if (auto f = flame.Lock()) f->Stop();
}

void Flamethrower::PlayFlames() {
    for (const auto& flame : flameVFX)
        if (auto f = flame.Lock()) f->Play();
}

void Flamethrower::Reflect(engine::Reflector& r) {
    TroopWeapon::Reflect(r);
    r.Field("gunDamage", gunDamage);
    r.Field("muzzle", muzzle);
    r.Refs("flameVFX", flameVFX);
    r.Field("isPlayVFX", isPlayVFX);
}

}  // namespace game
