/*
 * Shows hits as rising labels from a pool that is built on the first Show. Show takes an entry,
 * fills it and places it; Update ages the live entries in game time, so they slow and stop with
 * the game, and frees each at the end of its life. Updates pause when no entry is live and resume
 * with the next Show.
 */
#include "game/presentation/DamageNumbers.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"

namespace game {
namespace {
constexpr float LETHAL_SCALE = 1.4f;
constexpr float FADE_FROM = 0.5f;  // share of the lifetime before the fade starts
}  // namespace

std::string DamageNumbers::Text(float damage) {
    // Catches infinities and NaN before the cast below, which has no defined result for them.
    if (!std::isfinite(damage) || damage < 1) return "1";
    // Adding 0.5 before the cut rounds to nearest: 2.4 gives 2, 2.5 gives 3. The cap keeps the
    // value in range of the integer.
    return std::to_string(static_cast<long long>(std::min(damage, 1e9f) + 0.5f));
}

void DamageNumbers::FillPool() {
    pool.resize(POOL_SIZE);
    for (int i = 0; i < POOL_SIZE; i++) {
        Entry& e = pool[static_cast<size_t>(i)];
        e.node = GetWorld().CreateObject("Damage" + std::to_string(i), &Owner());
        auto label = e.node->AddComponent<engine::Label>();
        label->fontSize = FONT_SIZE;
        label->bold = true;
        e.label = label.get();
        e.node->SetActive(false);
    }
}

DamageNumbers::Entry& DamageNumbers::Take() {
    if (pool.empty()) FillPool();
    for (Entry& e : pool)
        if (!e.live) return e;
    Entry& oldest = pool[static_cast<size_t>(next)];
    next = (next + 1) % POOL_SIZE;
    return oldest;
}

void DamageNumbers::Show(engine::Vec3 at, float damage, bool lethal) {
    Entry& e = Take();
    e.start = at;
    e.age = 0;
    e.scale = lethal ? LETHAL_SCALE : 1;
    e.live = true;
    e.label->text = Text(damage);
    e.label->color = lethal ? LETHAL : NORMAL;
    e.node->SetActive(true);
    Place(e);
    ResumeUpdates();
}

void DamageNumbers::Place(Entry& e) {
    const float t = std::clamp(e.age / LIFETIME, 0.0f, 1.0f);
    // Quick rise that slows, then a fade over the last half.
    const float rise = RISE * (1 - (1 - t) * (1 - t));
    // Counted from the stored start, not from the zombie, so the number stays where the hit was.
    // Halfway through its life it has risen 2.5 * 0.75 = 1.875 units.
    e.node->GetTransform().SetPosition(e.start + engine::Vec3{0, rise, 0});
    const float s = LABEL_SCALE * e.scale;
    e.node->GetTransform().SetLocalScale({s, s, s});
    // Full until t = 0.5, then linear: t = 0.75 gives an alpha of 0.5.
    e.label->color.a = t < FADE_FROM ? 1 : 1 - (t - FADE_FROM) / (1 - FADE_FROM);
}

void DamageNumbers::Update() {
    const float dt = GetWorld().GetTime().deltaTime;
    bool any = false;
    for (Entry& e : pool) {
        if (!e.live) continue;
        e.age += dt;
        if (e.age >= LIFETIME) {
            e.live = false;
            e.node->SetActive(false);
            continue;
        }
        Place(e);
        any = true;
    }
    if (!any) PauseUpdates();
}

int DamageNumbers::Active() const {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](const Entry& e) { return e.live; }));
}

const engine::Label* DamageNumbers::LabelAt(int index) const {
    // The pool is empty until the first Show, so before that every index gives nullptr.
    if (index < 0 || index >= static_cast<int>(pool.size())) return nullptr;
    return pool[static_cast<size_t>(index)].label;
}

}  // namespace game
