#include "content/combat/WeaponValues.h"

#include <algorithm>
#include <array>
#include <string>

#include "content/combat/ProjectileTemplates.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "game/board/TroopType.h"
#include "game/combat/BombWeapon.h"
#include "game/combat/Flamethrower.h"
#include "game/combat/Gunner.h"
#include "game/combat/Sniper.h"
#include "game/combat/Technician.h"

namespace content {
namespace {
using game::SFX;
using TypeRow = std::array<WeaponStats, game::TROOP_TIER_MAX>;

constexpr float ALL_ROUND = 360;
constexpr float FLAME_CONE = 120;  // the jet only reaches what stands roughly ahead
constexpr float NO_BOMB = 0;

// Each tier raises damage by about 1.5x and shortens the cooldown by about a
// fifth, so damage per second roughly doubles per tier early and ends 10-15x
// above tier 1. Ranges: flames burn close, snipers cover the whole field
// (spawn line at z = -105, pad at z = 5), the rest sit between.
// Bomb throwers trade cadence for area: their damage per second per zombie is
// below a gunner's, but a blast catches several.
const std::array<TypeRow, game::TROOP_TYPE_COUNT> TABLE = {{
    // Gunner: steady rifle, the minigun from tier 4.
    {{{10, 1.00f, 45, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::GUN},
      {16, 0.80f, 50, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::GUN},
      {24, 0.65f, 55, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::GUN},
      {34, 0.52f, 60, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::MINIGUN},
      {50, 0.42f, 65, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::MINIGUN}}},
    // Bomber: grenades, a slow lob.
    {{{16, 2.20f, 50, ALL_ROUND, 1.00f, 3.0f, SFX::BOMB},
      {25, 1.80f, 55, ALL_ROUND, 1.00f, 3.5f, SFX::BOMB},
      {38, 1.50f, 60, ALL_ROUND, 0.90f, 4.0f, SFX::BOMB},
      {54, 1.25f, 65, ALL_ROUND, 0.90f, 4.5f, SFX::BOMB},
      {78, 1.00f, 70, ALL_ROUND, 0.80f, 5.0f, SFX::BOMB}}},
    // Sniper: heavy single shots across the whole field.
    {{{24, 2.00f, 90, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::SNIPER},
      {38, 1.60f, 95, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::SNIPER},
      {58, 1.30f, 100, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::SNIPER},
      {82, 1.05f, 105, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::SNIPER},
      {120, 0.85f, 110, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::SNIPER}}},
    // Bazooka: rockets, faster flight and a wider blast than grenades.
    {{{26, 3.00f, 70, ALL_ROUND, 0.70f, 3.5f, SFX::BOMB},
      {40, 2.50f, 75, ALL_ROUND, 0.70f, 4.0f, SFX::BOMB},
      {60, 2.00f, 80, ALL_ROUND, 0.65f, 4.5f, SFX::BOMB},
      {86, 1.65f, 85, ALL_ROUND, 0.60f, 5.0f, SFX::BOMB},
      {125, 1.35f, 90, ALL_ROUND, 0.55f, 5.5f, SFX::BOMB}}},
    // Technician: a quick turret of light rounds.
    {{{7, 0.60f, 40, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::MINIGUN},
      {11, 0.48f, 45, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::MINIGUN},
      {16, 0.38f, 50, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::MINIGUN},
      {23, 0.31f, 55, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::MINIGUN},
      {33, 0.25f, 60, ALL_ROUND, NO_BOMB, NO_BOMB, SFX::MINIGUN}}},
    // Flamethrower: the highest cadence, the shortest reach.
    {{{6, 0.35f, 24, FLAME_CONE, NO_BOMB, NO_BOMB, SFX::GUN},
      {9, 0.28f, 26, FLAME_CONE, NO_BOMB, NO_BOMB, SFX::GUN},
      {13, 0.23f, 28, FLAME_CONE, NO_BOMB, NO_BOMB, SFX::GUN},
      {18, 0.19f, 30, FLAME_CONE, NO_BOMB, NO_BOMB, SFX::GUN},
      {27, 0.15f, 32, FLAME_CONE, NO_BOMB, NO_BOMB, SFX::GUN}}},
}};

bool Known(int type, int tier) { return game::IsTroopType(type) && game::IsTroopTier(tier); }

std::string Describe(int type, int tier) { return "type " + std::to_string(type) + " tier " + std::to_string(tier); }

void WriteNumbers(game::TroopWeapon& weapon, const WeaponStats& s) {
    weapon.fireRate = s.fireRate;
    weapon.viewDistance = s.range;
    weapon.viewAngle = s.angle;
    if (auto* gun = dynamic_cast<game::GunWeapon*>(&weapon)) {
        gun->gunDamage = s.damage;
        gun->gunSFX = s.sound;
    } else if (auto* thrower = dynamic_cast<game::BombWeapon*>(&weapon)) {
        thrower->bombDamage = s.damage;
        thrower->airTime = s.airTime;
        thrower->radiusBomb = s.radius;
    } else if (auto* flame = dynamic_cast<game::Flamethrower*>(&weapon)) {
        flame->gunDamage = s.damage;
    }
}

// The troop type a weapon class stands for, or -1 for a class this table does not know.
int TypeOf(const game::TroopWeapon& weapon) {
    const std::string name = weapon.TypeName();
    for (int type = 0; type < game::TROOP_TYPE_COUNT; type++)
        if (name == game::TroopName(type)) return type;
    return -1;
}
}  // namespace

const WeaponStats& WeaponValues::Stats(int type, int tier) {
    if (!Known(type, tier)) engine::Log::Warning("WeaponValues: no troop of " + Describe(type, tier) + ", clamped");
    const int t = std::clamp(type, 0, game::TROOP_TYPE_COUNT - 1);
    const int m = std::clamp(tier, game::TROOP_TIER_MIN, game::TROOP_TIER_MAX);
    return TABLE[static_cast<size_t>(t)][static_cast<size_t>(m - 1)];
}

float WeaponValues::DamagePerSecond(int type, int tier) {
    const WeaponStats& s = Stats(type, tier);
    return s.damage / s.fireRate;
}

void WeaponValues::Apply(game::TroopWeapon& weapon, int type, int tier) {
    if (!Known(type, tier)) {
        engine::Log::Error("WeaponValues: no troop of " + Describe(type, tier) + "; weapon left at its defaults");
        return;
    }
    if (TypeOf(weapon) != type)
        engine::Log::Warning("WeaponValues: a " + weapon.TypeName() + " given the values of " + game::TroopName(type));
    weapon.miniType = tier;
    WriteNumbers(weapon, Stats(type, tier));
}

void WeaponValues::Equip(game::TroopWeapon& weapon, engine::World& world, engine::GameObject* muzzle,
                         engine::GameObject* muzzle2) {
    if (auto* technician = dynamic_cast<game::Technician*>(&weapon)) {
        technician->muzzle1 = muzzle;
        technician->muzzle2 = muzzle2;
        return;
    }
    if (auto* thrower = dynamic_cast<game::BombWeapon*>(&weapon)) {
        thrower->muzzle = muzzle;
        const std::string path = ProjectileTemplates::BombPath(TypeOf(weapon));
        thrower->bombGO = world.Resources().Load(path).prefab;
        if (!thrower->bombGO) engine::Log::Warning("WeaponValues: no bomb template at \"" + path + "\"");
        return;
    }
    if (auto* flame = dynamic_cast<game::Flamethrower*>(&weapon)) {
        flame->muzzle = muzzle;
        flame->flameVFX.clear();
        if (muzzle)
            for (auto* jet : muzzle->GetComponentsInChildren<engine::ParticleSystem>(true))
                flame->flameVFX.emplace_back(jet);
        return;
    }
    if (auto* gunner = dynamic_cast<game::Gunner*>(&weapon))
        gunner->muzzle = muzzle;
    else if (auto* sniper = dynamic_cast<game::Sniper*>(&weapon))
        sniper->muzzle = muzzle;
}

}  // namespace content
