/*
 * Turns touches into shots and runs the magazine. Update starts a search on a press; the search
 * stores its target in enemy and plays the shooting animation, and Shoot then spends rounds and
 * sends the damage, called by the animation event or, for FLAMETHROWER, straight from the search.
 * enemy carries the target between the two steps, and canShot blocks both while a reload waits on
 * Chronos. Upgrade levels are read from GameManager when needed, so a changed level counts from
 * the next shot, refill or reload.
 */
#include "game/combat/Player.h"

#include <algorithm>
#include <string>

#include "engine/scene/World.h"
#include "game/combat/Bullet.h"
#include "game/combat/WeaponSight.h"
#include "game/core/Chronos.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"

namespace game {
namespace {
constexpr float EFFECT_SECONDS = 1;
// Level 1 reloads in 2.05 - 0.05 = 2 s and level 11 in 1.5 s; from level 41 on the result is about
// 0.
constexpr float RELOAD_BASE_SECONDS = 2.05f;
constexpr float RELOAD_STEP_SECONDS = 0.05f;

void PlaySound(SFX sfx) {
    if (auto* audio = AudioManager::Instance()) audio->PlaySFX(sfx);
}
}  // namespace

// At level 1 this gives 5 for FLAMETHROWER, 60 for AGENT and 30 for the other two. The AGENT value
// covers its whole two-round shot, since Shoot sends one damage message.
float Player::ShotDamage(PLAYER_TYPE type, int x) {
    const float level = static_cast<float>(x);
    switch (type) {
        case PLAYER_TYPE::FLAMETHROWER: return 3 * level + 2;
        case PLAYER_TYPE::AGENT: return 4 * level + 56;
        // Naming these types instead of writing a default lets a compiler warn when a new type is
        // added without a formula.
        case PLAYER_TYPE::DEFAULT:
        case PLAYER_TYPE::ION: break;
    }
    return 2 * level + 28;
}

// Bullet level 1 holds 50 rounds for FLAMETHROWER and 10 for the others.
int Player::MagazineSize(PLAYER_TYPE type, int b) { return type == PLAYER_TYPE::FLAMETHROWER ? 2 * b + 48 : b + 9; }

float Player::ReloadSeconds(int r) {
    return std::max(0.0f, RELOAD_BASE_SECONDS - RELOAD_STEP_SECONDS * static_cast<float>(r));
}

int Player::RoundsPerShot(PLAYER_TYPE type) { return type == PLAYER_TYPE::AGENT ? 2 : 1; }

SFX Player::ShotSound(PLAYER_TYPE type) {
    switch (type) {
        case PLAYER_TYPE::AGENT: return SFX::AGENTSHOT;
        case PLAYER_TYPE::ION: return SFX::IONSHOT;
        case PLAYER_TYPE::DEFAULT:
        case PLAYER_TYPE::FLAMETHROWER: break;
    }
    return SFX::GUN;
}

void Player::Awake() {
    layerMask = WeaponSight::EnemyMask();
    animator = Owner().GetComponentInChildren<engine::Animator>(true);
    canShot = true;
    // A starting value for the label; the round start replaces it with the real magazine size.
    maxBullet = bullet;
}

void Player::SetBullet() {
    GameManager* game = GameManager::Instance();
    // Without a GameManager the level counts as 0, which gives 48 or 9 rounds.
    bullet = MagazineSize(playerType, game ? game->TempBltUpgrade() : 0);
}

void Player::Update() {
    GameManager* game = GameManager::Instance();
    if (!game || !game->IsGameplay()) return;
    FaceAmmoToCamera();
    const engine::Input& input = GetWorld().GetInput();
    const engine::Vec3 here = Owner().GetTransform().Position();
    // A touch anywhere counts, buttons included.
    if (input.PointerDown()) {
        GetEnemyInRange(here, viewDistance);
        isHold = true;
    } else if (input.PointerUp()) {
        isHold = false;
    }
    if (playerType != PLAYER_TYPE::FLAMETHROWER) return;
    timer += GetWorld().GetTime().deltaTime;  // runs held or not, so a fresh press may fire twice
    // The timer restarts from 0 and drops the excess: with fireRate 0.1 and frames of 0.04 s it
    // reaches 0.12 on the third frame, so the flame fires every third frame.
    if (isHold && timer >= fireRate) {
        GetEnemyInRange(here, viewDistance);
        timer = 0;
    }
}

void Player::GetEnemyInRange(engine::Vec3 center, float radius) {
    if (!canShot) {
        ReloadReminder();
        return;
    }
    auto found = WeaponSight::Overlap(GetWorld(), center, radius, layerMask);
    // The zombie nearest the origin is the one closest to the base; ties keep the earlier one.
    engine::Ref<engine::Collider> nearest;
    float best = 0;
    for (const auto& c : found) {
        engine::GameObject* o = WeaponSight::TargetObject(c);
        if (!o) continue;
        // Measured from the world origin, not from center: radius decides who is a candidate, the
        // distance to the base decides who is chosen.
        const float d = o->GetTransform().Position().Length();
        if (!nearest || d < best) {
            nearest = c;
            best = d;
        }
    }
    engine::GameObject* target = WeaponSight::TargetObject(nearest);
    if (!target) return;
    // A target exists here, so found held at least one collider and front() is valid after the
    // move.
    hitColliders = std::move(found);
    hitColliders.front() = nearest;
    engine::Transform& self = Owner().GetTransform();
    const engine::Vec3 at = target->GetTransform().Position();
    // A collider can touch the search sphere while its object's position lies outside it, so the
    // range is tested again on the position. On failure the commander does not turn and enemy
    // keeps its earlier value.
    if (!WeaponSight::InRange(self.Position(), at, radius) || !WeaponSight::InView(self, at, viewAngle)) return;
    self.LookAt(at);
    enemy = nearest;
    if (auto a = animator.Lock()) a->Play("Shoot");
    // Other types wait for the animation's "Shoot" event, so their shot leaves in time with the
    // movement.
    if (playerType == PLAYER_TYPE::FLAMETHROWER) Shoot();
}

void Player::ReloadReminder() {
    if (auto* particles = ParticleManager::Instance())
        particles->StartParticle("Reload", EFFECT_SECONDS, ParticleManager::Parent(OwnerShared()));
    // Only the first press of a reload repeats the sound; every press shows the icon.
    if (++clickSound == 1) PlaySound(SFX::RELOAD);
}

void Player::Shoot() {
    engine::GameObject* target = WeaponSight::TargetObject(enemy);
    // The event arrives later than the search: the target may be gone by then, or a reload may
    // have begun.
    if (!target || !canShot) return;
    if (!WeaponSight::RayHits(GetWorld(), Owner().GetTransform(), viewDistance)) return;  // no round spent
    GameManager* game = GameManager::Instance();
    if (!game) return;
    switch (playerType) {
        case PLAYER_TYPE::AGENT: FireFrom(muzzle2.Get(), game->bullet, *target); break;
        case PLAYER_TYPE::ION:
            // Alternates barrels, starting with muzzle2.
            FireFrom(leftMuzzle ? muzzle.Get() : muzzle2.Get(), game->bulletIon, *target);
            leftMuzzle = !leftMuzzle;
            break;
        case PLAYER_TYPE::DEFAULT:
        case PLAYER_TYPE::FLAMETHROWER: FireFrom(muzzle.Get(), game->bullet, *target); break;
    }
    // An odd magazine leaves the AGENT one round: it still fires, and the magazine reads 0, not -1.
    bullet = std::max(0, bullet - RoundsPerShot(playerType));
    gunDamage = ShotDamage(playerType, game->TempDmgUpgrade());
    // Damage lands now, not when the bullet arrives; the bullet is just for show. The std::any
    // holds a float, so the receiver must cast to exactly float.
    target->SendMessage("AddDamage", std::any(gunDamage));
    PlaySound(ShotSound(playerType));
    WriteAmmo();
    // A further "Shoot" event finds no target until a new search has set one.
    enemy.Reset();
    // Comes after WriteAmmo, so the label reads 0 during the reload.
    if (bullet <= 0) StartReload();
}

void Player::FireFrom(const engine::GameObject* from, const engine::Ref<engine::GameObject>& bulletTemplate,
                      engine::GameObject& target) {
    // A type whose muzzle is not set fires from the commander's own position.
    const engine::Vec3 at = (from ? *from : Owner()).GetTransform().Position();
    Bullet::Launch(GetWorld(), bulletTemplate, at, target);
    if (auto* particles = ParticleManager::Instance())
        particles->StartParticle("Gunfire", at, EFFECT_SECONDS, ParticleManager::Parent());
}

void Player::StartReload() {
    canShot = false;
    PlaySound(SFX::RELOAD);
    if (auto a = animator.Lock()) a->Play("Reload");
    GameManager* game = GameManager::Instance();
    // The callback looks the commander up again through this reference, because ChangeCharacter
    // may destroy it during the wait.
    engine::Ref<Player> self(this);
    Chronos::WaitOnSecond(
        [self] {
            if (Player* p = self.Get()) p->EndReload();
        },
        ReloadSeconds(game ? game->TempRldUpgrade() : 0));
}

void Player::EndReload() {
    canShot = true;
    clickSound = 0;
    // Reads the bullet level afresh and fills the whole magazine, whatever was left.
    SetBullet();
    WriteAmmo();  // maxBullet stays as the round start set it
    // Returns to "Idle" only from "Reload", so an animation started in the meantime is not cut
    // off.
    if (auto a = animator.Lock(); a && a->CurrentState() == "Reload") a->Play("Idle");
}

void Player::WriteAmmo() {
    if (auto label = ammo.Lock()) label->text = std::to_string(bullet) + "/" + std::to_string(maxBullet);
}

void Player::FaceAmmoToCamera() {
    auto label = ammo.Lock();
    GameManager* game = GameManager::Instance();
    auto cam = game ? game->cam.Lock() : nullptr;
    if (!label || !cam) return;
    // 3D labels read right when they share the camera's rotation, whichever way the commander turns.
    label->Owner().GetTransform().SetRotation(cam->Owner().GetTransform().Rotation());
}

bool Player::OnMessage(std::string_view name, const std::any&) {
    // Other messages are reported as not handled; the argument of "Shoot" is ignored.
    if (name != "Shoot") return false;
    Shoot();
    return true;
}

void Player::Reflect(engine::Reflector& r) {
    r.Field("gunDamage", gunDamage);
    r.Field("fireRate", fireRate);
    r.Field("bullet", bullet);
    r.Field("maxBullet", maxBullet);
    r.Field("muzzle", muzzle);
    r.Field("muzzle2", muzzle2);
    r.Field("viewDistance", viewDistance);
    r.Field("viewAngle", viewAngle);
    r.Refs("hitColliders", hitColliders);
    r.Field("layerMask", layerMask);
    r.Field("enemy", enemy);
    r.Field("animator", animator);
    r.Field("ammo", ammo);
    r.Field("canShot", canShot);
    r.Field("isHold", isHold);
    r.Field("playerType", playerType);
    r.Field("timer", timer);
    r.Field("leftMuzzle", leftMuzzle);
    r.Field("clickSound", clickSound);
    r.Method("SetBullet", [this] { SetBullet(); });
    r.Method("Shoot", [this] { Shoot(); });
    r.Method("WriteAmmo", [this] { WriteAmmo(); });
}

}  // namespace game
