#pragma once
#include "engine/scene/GameObject.h"
#include "game/combat/GunWeapon.h"

namespace game {

// The Sniper troop's weapon: a long rifle, instant hits. The same code as the
// Gunner; the templates differ in their values.
class Sniper : public WeaponBehaviour<Sniper, GunWeapon> {
public:
    static constexpr const char* TYPE_NAME = "Sniper";
    engine::GameObject* Muzzle() const override { return muzzle.Get(); }
    void Reflect(engine::Reflector& r) override;

    engine::Ref<engine::GameObject> muzzle;
};

}  // namespace game
