#pragma once
#include "game/combat/TroopWeapon.h"

namespace game {

// The Bomber troop's weapon.
class Bomber : public WeaponBehaviour<Bomber> {
public:
    static constexpr const char* TYPE_NAME = "Bomber";
};

}  // namespace game
