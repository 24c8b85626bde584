#pragma once
#include <vector>

#include "engine/reflect/Reflector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace game {

// On the root of the blood effect a hit spawns: tints every emitter of the
// effect in the colour of the zombie it is attached to.
class ZombieBlood : public engine::Behaviour<ZombieBlood> {
public:
    static constexpr const char* TYPE_NAME = "ZombieBlood";
    void Awake() override;
    void Reflect(engine::Reflector& r) override { r.Refs("bloodVFX", bloodVFX); }

    std::vector<engine::Ref<engine::ParticleSystem>> bloodVFX;  // every emitter of the effect
};

}  // namespace game
