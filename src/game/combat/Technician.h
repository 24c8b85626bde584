#pragma once
#include "game/combat/TroopWeapon.h"

namespace game {

// The Technician troop's weapon.
class Technician : public WeaponBehaviour<Technician> {
public:
    static constexpr const char* TYPE_NAME = "Technician";
};

}  // namespace game
