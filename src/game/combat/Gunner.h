#pragma once
#include "game/combat/TroopWeapon.h"

namespace game {

// The Gunner troop's weapon.
class Gunner : public WeaponBehaviour<Gunner> {
public:
    static constexpr const char* TYPE_NAME = "Gunner";
};

}  // namespace game
