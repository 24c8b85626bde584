#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(engine() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // 2^24 + 1 evenly spaced steps so both ends are reachable.
    constexpr uint32_t STEPS = 1u << 24;
    uint32_t k = static_cast<uint32_t>(engine() % (STEPS + 1));
    float t = static_cast<float>(k) / static_cast<float>(STEPS);
    float v = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding can carry the top step a hair past max; the range is closed.
    return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

}  // namespace engine
