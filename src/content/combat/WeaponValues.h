#pragma once
#include "engine/scene/GameObject.h"
#include "game/combat/TroopWeapon.h"
#include "game/presentation/SFX.h"

namespace content {

// The numbers of one troop model's weapon.
struct WeaponStats {
    float damage;     // base damage of a shot or bomb (star 1 deals exactly this)
    float fireRate;   // seconds between shots
    float range;      // search radius and shot ray length, world units
    float angle;      // degrees off the forward axis a target may be
    float airTime;    // seconds a bomb flies (bomb throwers only)
    float radius;     // blast radius in world units (bomb throwers only)
    game::SFX sound;  // shot sound (gun classes only)
};

// The weapon values of all 30 troops, by type (0 Gunner .. 5 Flamethrower) and
// tier (1..5). A tier-5 troop deals about 10 to 15 times the damage per second
// of a tier-1 troop of its type.
class WeaponValues {
public:
    // The values of `type` at `tier`; out-of-range input is logged and clamped.
    static const WeaponStats& Stats(int type, int tier);
    // Damage per second of `type` at `tier`, before the star bonus.
    static float DamagePerSecond(int type, int tier);
    // Writes the values of `type` at `tier` into `weapon` (and `tier` into its
    // miniType); bad input is logged and leaves the weapon as it was.
    static void Apply(game::TroopWeapon& weapon, int type, int tier);
    // Wires the weapon to its model: the muzzles (Technician: both barrels), the
    // bomb template from `world`'s resources for the bomb throwers, and for the
    // Flamethrower every particle system under the muzzle as its flame.
    static void Equip(game::TroopWeapon& weapon, engine::World& world, engine::GameObject* muzzle,
                      engine::GameObject* muzzle2);
};

}  // namespace content
