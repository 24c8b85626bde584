/*
 * Registers the inherited gun fields first, then both muzzle references.
 */
#include "game/combat/Technician.h"

namespace game {

void Technician::Reflect(engine::Reflector& r) {
    GunWeapon::Reflect(r);
    r.Field("muzzle1", muzzle1);
    r.Field("muzzle2", muzzle2);
}

}  // namespace game
