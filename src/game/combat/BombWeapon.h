#pragma once
#include "game/combat/TroopWeapon.h"

namespace game {

// The bomb throwers (Bomber, Bazooka): a shot lobs a clone of `bombGO` to
// where the target stands and the bomb deals the damage where it lands. No
// tracer and no sound at launch; the blast has its own.
class BombWeapon : public TroopWeapon {
public:
    engine::GameObject* Muzzle() const override { return muzzle.Get(); }
    void Shoot() override;
    void Reflect(engine::Reflector& r) override;

    float bombDamage = 10;                   // base damage of one bomb
    float airTime = 1;                       // seconds a bomb flies
    float radiusBomb = 100;                  // blast radius in world units
    engine::Ref<engine::GameObject> bombGO;  // the bomb template
    engine::Ref<engine::GameObject> muzzle;

private:
    bool warnedNoBomb = false;  // a template without a bomb is reported once, not every shot
};

}  // namespace game
