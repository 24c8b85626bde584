#pragma once
#include <array>
#include <string>

namespace content {

// The three ratings the new-troop popup shows as rows of stars.
enum class TROOP_RATING { DAMAGE = 0, RANGE = 1, FIRE_RATE = 2 };

// What the new-troop popup says about one troop: its name, a line of
// description and its ratings, each 1 to 5 stars.
struct TroopEntry {
    std::string name;
    std::string description;
    int damage = 1;
    int range = 1;
    int fireRate = 1;

    int Rating(TROOP_RATING rating) const;
};

// This game's copy for every troop type (0 Gunner ... 5 Flamethrower) and tier 1 to 5.
class TroopCatalogue {
public:
    static constexpr int TYPE_COUNT = 6;
    static constexpr int TIER_COUNT = 5;
    static constexpr int MAX_STARS = 5;

    // The entry of `type` at `tier`; outside the table a warning and a neutral entry.
    static const TroopEntry& Entry(int type, int tier);
    // One rating of `type` for every tier, element k for tier k + 1, as the popup stores it.
    static std::array<int, TIER_COUNT> Ratings(int type, TROOP_RATING rating);
};

}  // namespace content
