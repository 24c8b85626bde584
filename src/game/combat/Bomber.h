#pragma once
#include "game/combat/BombWeapon.h"

namespace game {

// The Bomber troop's weapon: grenades lobbed into the horde.
class Bomber : public WeaponBehaviour<Bomber, BombWeapon> {
public:
    static constexpr const char* TYPE_NAME = "Bomber";
};

}  // namespace game
