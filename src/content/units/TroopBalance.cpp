#include "content/units/TroopBalance.h"

#include <algorithm>
#include <array>

#include "content/units/TroopCatalogue.h"

namespace content {
namespace {

constexpr int TIERS = TroopCatalogue::TIER_COUNT;
using PerTier = std::array<float, TIERS>;

// Per-shot damage; zombies start at 50 health, so a tier-1 troop needs a few hits.
const std::array<PerTier, TroopCatalogue::TYPE_COUNT> DAMAGE = {{
    {15, 21, 29, 40, 55},   // rifle
    {22, 32, 45, 62, 85},   // grenades hit an area
    {45, 60, 80, 110, 150}, // one heavy shot
    {40, 55, 75, 100, 135}, // rockets hit an area
    {9, 13, 17, 23, 31},    // a turret chatters
    {7, 10, 14, 19, 26},    // flames tick often
}};
const PerTier BOMB_AIR_TIME = {1.0f, 1.0f, 0.9f, 0.9f, 0.8f};
const PerTier ROCKET_AIR_TIME = {0.6f, 0.6f, 0.55f, 0.5f, 0.5f};
const PerTier BOMB_RADIUS = {3, 3.5f, 4, 4.5f, 5};
const PerTier ROCKET_RADIUS = {2.5f, 2.8f, 3.2f, 3.6f, 4};

constexpr std::array<float, 5> SECONDS_BY_STARS = {2.2f, 1.6f, 1.0f, 0.7f, 0.4f};
constexpr std::array<float, 5> RANGE_BY_STARS = {18, 35, 48, 65, 90};
// Within one rating a higher tier is still a little better.
constexpr float SECONDS_PER_TIER = 0.03f;
constexpr float RANGE_PER_TIER = 1;

size_t StarIndex(int stars) { return static_cast<size_t>(std::clamp(stars, 1, 5) - 1); }

}  // namespace

float TroopBalance::FireRateSeconds(int stars) { return SECONDS_BY_STARS[StarIndex(stars)]; }

float TroopBalance::RangeUnits(int stars) { return RANGE_BY_STARS[StarIndex(stars)]; }

TroopStats TroopBalance::Of(int type, int tier) {
    type = std::clamp(type, 0, TroopCatalogue::TYPE_COUNT - 1);
    tier = std::clamp(tier, 1, TIERS);
    const TroopEntry& entry = TroopCatalogue::Entry(type, tier);
    const size_t t = static_cast<size_t>(tier - 1);
    const float steps = static_cast<float>(tier - 1);
    const bool rockets = type == 3;
    TroopStats stats;
    stats.damage = DAMAGE[static_cast<size_t>(type)][t];
    stats.fireRate = FireRateSeconds(entry.fireRate) - SECONDS_PER_TIER * steps;
    stats.viewDistance = RangeUnits(entry.range) + RANGE_PER_TIER * steps;
    stats.airTime = rockets ? ROCKET_AIR_TIME[t] : BOMB_AIR_TIME[t];
    stats.radiusBomb = rockets ? ROCKET_RADIUS[t] : BOMB_RADIUS[t];
    return stats;
}

}  // namespace content
