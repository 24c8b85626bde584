/*
 * Registers the gun's inherited fields first, then the muzzle reference.
 */
#include "game/combat/Sniper.h"

namespace game {

void Sniper::Reflect(engine::Reflector& r) {
    GunWeapon::Reflect(r);
    r.Field("muzzle", muzzle);
}

}  // namespace game
