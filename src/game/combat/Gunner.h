#pragma once
#include "engine/scene/GameObject.h"
#include "game/combat/GunWeapon.h"

namespace game {

// The Gunner troop's weapon: a fast rifle, instant hits.
class Gunner : public WeaponBehaviour<Gunner, GunWeapon> {
public:
    static constexpr const char* TYPE_NAME = "Gunner";
    engine::GameObject* Muzzle() const override { return muzzle.Get(); }
    void Reflect(engine::Reflector& r) override;

    engine::Ref<engine::GameObject> muzzle;
};

}  // namespace game
