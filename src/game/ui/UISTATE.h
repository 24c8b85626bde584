/*
 * Numbers the UI states and pairs each number with its name for the engine's EnumNames lookup.
 */
#pragma once
#include <span>

#include "engine/reflect/Value.h"

namespace game {

enum class UISTATE {
    MENU = 0,
    LEAVE = 1,
    SONGSELECT = 2,
    INGAME = 3,
    SETTINGS = 4,
    WIN = 5,
    LOSE = 6,
    SHOP = 7,
    MENU_HORDE = 8,
    INGAME_HORDE = 9,
    RESULT = 10,
    NEW_TROOP = 11,
    UPGRADE = 12,
    BASE = 13,
    BUY_TROOP = 14,
};

}  // namespace game

template <>
struct engine::EnumNames<game::UISTATE> {
    // The position is the value: entry 8 is "MENU_HORDE" because MENU_HORDE = 8, so a state added
    // to the enum needs its name at the same place here.
    static constexpr const char* const LIST[] = {"MENU",   "LEAVE",     "SONGSELECT", "INGAME",     "SETTINGS",
                                                 "WIN",    "LOSE",      "SHOP",       "MENU_HORDE", "INGAME_HORDE",
                                                 "RESULT", "NEW_TROOP", "UPGRADE",    "BASE",       "BUY_TROOP"};
    static constexpr std::span<const char* const> NAMES{LIST};
};
