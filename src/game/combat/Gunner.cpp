/*
 * Adds the muzzle to the fields that the gun base reflects.
 */
#include "game/combat/Gunner.h"

namespace game {

void Gunner::Reflect(engine::Reflector& r) {
    GunWeapon::Reflect(r);
    r.Field("muzzle", muzzle);
}

}  // namespace game
