#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

// Sums and products of game numbers are taken in 64 bits and brought back here,
// so a hostile save or a long game saturates instead of wrapping.
constexpr int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace game
