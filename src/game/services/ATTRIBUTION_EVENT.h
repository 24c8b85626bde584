/*
 * Numbers the attribution milestones and names each one. The value serves as an index into the
 * name list, and the name is also the key under which the configuration is asked for the
 * milestone's token.
 */
#pragma once
#include <span>

#include "engine/reflect/Value.h"

namespace game {

// The milestones the attribution tracker hears of; each has a configured token.
enum class ATTRIBUTION_EVENT {
    LEVEL_START = 0,
    LEVEL_END = 1,
    LEVEL_10_REACHED = 2,
    LEVEL_20_REACHED = 3,
    LEVEL_30_REACHED = 4,
    LEVEL_50_REACHED = 5,
    LEVEL_100_REACHED = 6,
    RV_SHOW = 7,
    RV_REACHED_10 = 8,
    RV_REACHED_20 = 9,
};

inline constexpr int ATTRIBUTION_EVENT_COUNT = 10;

}  // namespace game

template <>
struct engine::EnumNames<game::ATTRIBUTION_EVENT> {
    static constexpr const char* const LIST[] = {
        "LEVEL_START",      "LEVEL_END",         "LEVEL_10_REACHED", "LEVEL_20_REACHED", "LEVEL_30_REACHED",
        "LEVEL_50_REACHED", "LEVEL_100_REACHED", "RV_SHOW",          "RV_REACHED_10",    "RV_REACHED_20"};
    static constexpr std::span<const char* const> NAMES{LIST};
};

// Catches a name list and count that differ in length, but not names in the wrong order.
static_assert(engine::EnumNames<game::ATTRIBUTION_EVENT>::NAMES.size() == game::ATTRIBUTION_EVENT_COUNT);
