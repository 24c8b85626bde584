#pragma once
#include <array>
#include <span>
#include <string>

#include "engine/reflect/Value.h"

namespace game {

// Troop type index; it orders the weapon behaviours, the record's latest-tier
// fields and the template folders.
enum class TROOP_TYPE { GUNNER = 0, BOMBER = 1, SNIPER = 2, BAZOOKA = 3, TECHNICIAN = 4, FLAMETHROWER = 5 };

constexpr int TROOP_TYPE_COUNT = 6;
constexpr int TROOP_TIER_MIN = 1;
constexpr int TROOP_TIER_MAX = 5;
constexpr int TROOP_STAR_MAX = 2;
constexpr int BOARD_TILE_COUNT = 16;
// Level from which each type joins the random summons and the recruit cards: a
// new type every three levels; the Gunner has no gate.
inline constexpr std::array<int, TROOP_TYPE_COUNT> TROOP_UNLOCK_LEVEL = {0, 3, 6, 9, 12, 15};

inline constexpr std::array<const char*, TROOP_TYPE_COUNT> TROOP_NAMES = {"Gunner",  "Bomber",     "Sniper",
                                                                          "Bazooka", "Technician", "Flamethrower"};

inline bool IsTroopType(int type) { return type >= 0 && type < TROOP_TYPE_COUNT; }
inline bool IsTroopTier(int tier) { return tier >= TROOP_TIER_MIN && tier <= TROOP_TIER_MAX; }
// "Gunner" for 0 and so on; empty for an index outside 0 to 5.
inline std::string TroopName(int type) { return IsTroopType(type) ? TROOP_NAMES[static_cast<size_t>(type)] : ""; }

}  // namespace game

template <>
struct engine::EnumNames<game::TROOP_TYPE> {
    static constexpr const char* const LIST[] = {"GUNNER", "BOMBER", "SNIPER", "BAZOOKA", "TECHNICIAN", "FLAMETHROWER"};
    static constexpr std::span<const char* const> NAMES{LIST};
};
