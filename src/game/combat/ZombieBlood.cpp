#include "game/combat/ZombieBlood.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace game {

void ZombieBlood::Awake() {
    bloodVFX.clear();
    for (engine::ParticleSystem* ps : Owner().GetComponentsInChildren<engine::ParticleSystem>(true))
        bloodVFX.emplace_back(ps);
    engine::GameObject* zombie = Owner().GetTransform().Parent();
    if (!zombie) return;  // a free-standing effect keeps its own colour
    auto* skin = zombie->GetComponentInChildren<engine::MeshRenderer>(true);
    if (!skin) return;
    for (auto& ref : bloodVFX) {
        auto ps = ref.Lock();
        if (!ps) continue;
        // Each layer keeps its own alpha: a mist stays a mist.
        engine::Color c = skin->color;
        c.a = ps->startColor.a;
        ps->startColor = c;
    }
}

}  // namespace game
