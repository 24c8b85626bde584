#pragma once
#include "game/combat/TroopWeapon.h"

namespace game {

// The Bazooka troop's weapon.
class Bazooka : public WeaponBehaviour<Bazooka> {
public:
    static constexpr const char* TYPE_NAME = "Bazooka";
};

}  // namespace game
