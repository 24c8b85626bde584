/*
 * Runs a zombie from its walk to its removal. Update moves it while a round is played, and the
 * "AddDamage" message lowers the health until Perish puts it in its dead state. The object then
 * stays in the scene until the "Die" message destroys it. AddDamage does the round's bookkeeping
 * itself, while DieNuke pays only the horde money and leaves the kill count, totalZombie and
 * CheckWin to its caller. Both return at once when isDead is set, so one zombie cannot die twice.
 */
#include "game/combat/Enemy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenFactory.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/RoundRules.h"
#include "game/core/GameManager.h"
#include "game/presentation/ParticleManager.h"

namespace game {
namespace {
constexpr float BLOOD_HEIGHT = 2;
constexpr float BLOOD_SECONDS = 1;

// Climbs the parent chain and counts the object itself as under `ancestor`. A null ancestor gives
// false, since the loop ends before it could compare a null.
bool Under(const engine::GameObject& object, const engine::GameObject* ancestor) {
    for (const engine::GameObject* o = &object; o; o = o->GetTransform().Parent())
        if (o == ancestor) return true;
    return false;
}
}  // namespace

// Damage arrives as a float; other numbers are taken too, anything else is a caller's bug.
bool Enemy::ReadDamage(const std::any& arg, float& out) {
    // any_cast matches the exact type and converts nothing, so each accepted type needs its own
    // try; a long or an unsigned is refused and `out` stays as it was.
    if (auto* f = std::any_cast<float>(&arg))
        out = *f;
    else if (auto* d = std::any_cast<double>(&arg))
        out = static_cast<float>(*d);
    else if (auto* i = std::any_cast<int>(&arg))
        out = static_cast<float>(*i);
    else
        return false;
    return true;
}

void Enemy::Reflect(engine::Reflector& r) {
    r.Field("anim", anim);
    r.Field("col", col);
    // Writes the raw value: setting 0 here stops the walk in Update but runs none of the death
    // steps, which need AddDamage or DieNuke.
    r.Property<float>(
        "Health", [this] { return health; }, [this](float v) { health = v; });
    r.Field("speed", speed);
    r.Field("fillHealth", fillHealth);
    r.Field("maxHealth", maxHealth);
    r.Property<bool>("isDead", [this] { return isDead; });
    r.Field("coinGO", coinGO);
    r.Field("render", render);
    r.Method("DieNuke", [this] { DieNuke(); });
}

void Enemy::Awake() {
    col = Owner().GetComponentShared<engine::Collider>();
    // The health at creation defines the full bar, whatever maxHealth held before.
    maxHealth = health;
    FindRenderers();
    ShowHealthBar(false);
}

// Collects the parts that Perish will recolour. Shadow parts and everything under the bar or the
// coin are left out, so those keep their own colours; `render` becomes the first part kept.
void Enemy::FindRenderers() {
    const engine::GameObject* bar = nullptr;
    if (auto fill = fillHealth.Lock()) bar = fill->Owner().GetTransform().Parent();
    auto coin = coinGO.Lock();
    render.Reset();
    bodyParts.clear();
    for (engine::MeshRenderer* part : Owner().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (part->shadow || Under(part->Owner(), bar) || Under(part->Owner(), coin.get())) continue;
        if (!render) render = part;
        bodyParts.emplace_back(part);
    }
}

void Enemy::Update() {
    if (isDead || health <= 0) return;  // the dead stand still, whatever killed them
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (!gm->IsGameplay()) {
        ShowHealthBar(false);
        return;
    }
    engine::Transform& t = Owner().GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (speed * GetWorld().GetTime().deltaTime));
}

// With 50 health, a hit of 30 leaves 20 and the bar moves to 0.4; a second hit of 30 gives -10,
// which is not above 0, so the zombie dies.
void Enemy::AddDamage(float damage) {
    if (isDead) return;
    // A NaN would stick in the health and fail the `health > 0` test below, killing the zombie
    // with a meaningless hit.
    if (!std::isfinite(damage)) {
        engine::Log::Warning("Enemy: ignored a damage that is not a number");
        return;
    }
    health -= damage;
    ShowHealthBar(true);
    Bleed();
    TweenHealthBar();
    if (health > 0) return;
    ShowHealthBar(false);
    GameManager* gm = GameManager::Instance();
    // Bullets and flames still in the air after the result is decided kill for nothing.
    if (gm && RoundRules::KillsCount(*gm)) {
        gm->SetTempKill(gm->TempKill() + 1);
        if (gm->isHorde) PayHordeKill(*gm);
    }
    Perish();
    if (!gm) return;
    // Lowered even when the kill itself did not count, and before CheckWin, so the check runs on
    // the new total.
    gm->totalZombie -= 1;
    gm->CheckWin();
}

void Enemy::DieNuke() {
    if (isDead) return;
    ShowHealthBar(false);
    if (GameManager* gm = GameManager::Instance(); gm && gm->isHorde && RoundRules::KillsCount(*gm)) PayHordeKill(*gm);
    Perish();
}

void Enemy::Die() { GetWorld().Destroy(Owner()); }

void Enemy::PayHordeKill(GameManager& gm) {
    gm.SetTempMoney(gm.TempMoney() + HORDE_KILL_MONEY);
    RoundRules::RefreshHordeKills();
}

// isDead comes first, so from here on further damage is ignored and Update no longer moves the
// body. Each reference is checked on its own: a zombie without a coin or an animator still dies.
void Enemy::Perish() {
    isDead = true;
    if (auto c = col.Lock()) c->SetEnabled(false);  // no query or trigger sees it any more
    for (auto& part : bodyParts)
        if (auto p = part.Lock()) p->color = dieMaterial;
    if (auto coin = coinGO.Lock()) coin->SetActive(true);
    if (auto a = anim.Lock()) a->Play(DIE_STATE);
}

void Enemy::ShowHealthBar(bool show) {
    auto fill = fillHealth.Lock();
    if (!fill) return;
    if (engine::GameObject* bar = fill->Owner().GetTransform().Parent()) bar->SetActive(show);
}

void Enemy::TweenHealthBar() {
    auto fill = fillHealth.Lock();
    if (!fill) return;
    // Ends the tween of the previous hit; otherwise two tweens would write fillAmount at once when
    // hits come less than 0.2 s apart.
    GetWorld().Tweens().Kill(fill.get());
    // A negative share shows an empty bar.
    const float ratio = maxHealth > 0 ? std::max(health / maxHealth, 0.0f) : 0;
    // The lambdas hold this reference and test it on each call, because the image can be gone
    // before the tween ends.
    engine::Ref<engine::Image> target = fill;
    engine::tween::Float(
        target, [target] { return target ? target->fillAmount : 0.0f; },
        [target](float v) {
            if (target) target->fillAmount = v;
        },
        ratio, BAR_TWEEN_SECONDS)
        .SetEase(engine::EASE::LINEAR);
}

void Enemy::Bleed() {
    ParticleManager* particles = ParticleManager::Instance();
    if (!particles) return;
    const engine::Vec3 at = Owner().GetTransform().Position() + engine::Vec3{0, BLOOD_HEIGHT, 0};
    particles->StartParticle(BLOOD_EFFECT, at, BLOOD_SECONDS, engine::Ref<engine::GameObject>(OwnerShared()));
}

// Needs no isDead check of its own: Perish has already disabled the collider of a dead zombie.
void Enemy::OnTriggerEnter(engine::Component& otherCollider) {
    if (otherCollider.Owner().tag != FINISH_TAG) return;
    if (GameManager* gm = GameManager::Instance()) gm->Lose();
}

// A bad "AddDamage" argument is logged but still returns true, as the message was meant for this
// component; false is kept for names it does not know.
bool Enemy::OnMessage(std::string_view name, const std::any& arg) {
    if (name == DAMAGE_MESSAGE) {
        float damage = 0;
        if (ReadDamage(arg, damage))
            AddDamage(damage);
        else
            engine::Log::Error("Enemy: AddDamage needs a number");
        return true;
    }
    if (name == "Die") {
        Die();
        return true;
    }
    return false;
}

}  // namespace game
