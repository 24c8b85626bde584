#pragma once
#include "engine/core/Math.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"

namespace game {

// A bomb thrown by a Bomber or Bazooka troop: it hops to where its target stood
// at launch and, on landing, damages every zombie within the blast radius alike.
// The flight runs on the tweens' clock, so a bomb in the air when play stops
// still lands and still hurts.
class Bomb : public engine::Behaviour<Bomb> {
public:
    static constexpr const char* TYPE_NAME = "Bomb";
    static constexpr float JUMP_POWER = 10;                // world units above the straight path
    static constexpr float EFFECT_SCALE_PER_UNIT = 0.25f;  // explosion scale per unit of radius
    static constexpr float EFFECT_SECONDS = 1;

    // Starts the flight to `enemyPos`, `airTime` seconds long; the blast of
    // `radiusBomb` follows the landing.
    void AirTime(engine::Vec3 enemyPos, float airTime, float radiusBomb);
    // The blast: sound, effect, "AddDamage" with `bombDamage` to every zombie
    // collider within `radius` of `center`, then the bomb is removed.
    void ExplosionDamage(engine::Vec3 center, float radius);

    void Awake() override;
    void Reflect(engine::Reflector& r) override;

    float bombDamage = 10;  // written by the thrower right after launch
    int layerMask = 0;      // "Enemy", set at creation
};

}  // namespace game
