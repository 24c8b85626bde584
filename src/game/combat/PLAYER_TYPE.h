#pragma once
#include <span>

#include "engine/reflect/Value.h"

namespace game {

// What kind of commander a commander template is. Not the commander index of
// the save record: each template carries its own type.
enum class PLAYER_TYPE { DEFAULT = 0, FLAMETHROWER = 1, AGENT = 2, ION = 3 };

}  // namespace game

template <>
struct engine::EnumNames<game::PLAYER_TYPE> {
    static constexpr const char* const LIST[] = {"DEFAULT", "FLAMETHROWER", "AGENT", "ION"};
    static constexpr std::span<const char* const> NAMES{LIST};
};
