#pragma once
#include "game/combat/BombWeapon.h"

namespace game {

// The Bazooka troop's weapon: rockets with a wide blast. The same code as the
// Bomber; the templates differ in their values and their bomb.
class Bazooka : public WeaponBehaviour<Bazooka, BombWeapon> {
public:
    static constexpr const char* TYPE_NAME = "Bazooka";
};

}  // namespace game
