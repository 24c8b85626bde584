#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The run's one seeded generator. Integer ranges exclude the upper bound;
// float ranges include both ends.
class Random {
public:
    explicit Random(uint64_t seed = 1) : engine(seed) {}
    void Seed(uint64_t seed) { engine.seed(seed); }
    // Uniform in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine;
};

}  // namespace engine
