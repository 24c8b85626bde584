#pragma once
#include "game/combat/TroopWeapon.h"

namespace game {

// The Flamethrower troop's weapon.
class Flamethrower : public WeaponBehaviour<Flamethrower> {
public:
    static constexpr const char* TYPE_NAME = "Flamethrower";
};

}  // namespace game
