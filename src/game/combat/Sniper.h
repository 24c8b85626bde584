#pragma once
#include "game/combat/TroopWeapon.h"

namespace game {

// The Sniper troop's weapon.
class Sniper : public WeaponBehaviour<Sniper> {
public:
    static constexpr const char* TYPE_NAME = "Sniper";
};

}  // namespace game
