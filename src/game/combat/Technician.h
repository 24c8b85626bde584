#pragma once
#include "engine/scene/GameObject.h"
#include "game/combat/GunWeapon.h"

namespace game {

// The Technician troop's weapon: a turret with one barrel or two. A second
// barrel adds a second visual bullet; the shot still deals its damage once.
class Technician : public WeaponBehaviour<Technician, GunWeapon> {
public:
    static constexpr const char* TYPE_NAME = "Technician";
    engine::GameObject* Muzzle() const override { return muzzle1.Get(); }
    engine::GameObject* SecondMuzzle() const override { return muzzle2.Get(); }
    void Reflect(engine::Reflector& r) override;

    engine::Ref<engine::GameObject> muzzle1;
    engine::Ref<engine::GameObject> muzzle2;  // optional
};

}  // namespace game
