/*
 * Numbers the sound effects and the background music track, and gives the engine's reflection a
 * text name for each sound effect.
 */
#pragma once
#include <span>

#include "engine/reflect/Value.h"

namespace game {

enum class SFX {
    ACCEPT = 0,
    BUY = 1,
    COIN = 2,
    DECLINE = 3,
    WIN = 4,
    LOSE = 5,
    GUN = 6,
    SNIPER = 7,
    MINIGUN = 8,
    TANK = 9,
    BOMB = 10,
    ZOMBIE1 = 11,
    ZOMBIE2 = 12,
    RELOAD = 13,
    MERGE = 14,
    UNLOCK = 15,
    AGENTSHOT = 16,
    IONSHOT = 17,
};

enum class BGM { BGM = 0 };

}  // namespace game

template <>
struct engine::EnumNames<game::SFX> {
    // Each name sits at the index equal to its enumerator's value, so RELOAD = 13 is the
    // fourteenth entry; a new sound needs the same place in both lists.
    static constexpr const char* const LIST[] = {"ACCEPT",  "BUY",    "COIN",    "DECLINE", "WIN",       "LOSE",
                                                 "GUN",     "SNIPER", "MINIGUN", "TANK",    "BOMB",      "ZOMBIE1",
                                                 "ZOMBIE2", "RELOAD", "MERGE",   "UNLOCK",  "AGENTSHOT", "IONSHOT"};
    static constexpr std::span<const char* const> NAMES{LIST};
};
