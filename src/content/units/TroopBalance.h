#pragma once

namespace content {

// The template values of one troop's weapon; the weapon adds the star bonus.
struct TroopStats {
    float damage = 10;        // one shot or one bomb
    float fireRate = 2;       // seconds between two shots
    float viewDistance = 100; // search radius and shot length, world units
    float airTime = 1;        // seconds a bomb flies (Bomber, Bazooka)
    float radiusBomb = 3;     // blast radius, world units (Bomber, Bazooka)
};

// Balance of the 30 troops. Range and fire rate follow the star ratings the
// new-troop popup shows, so what the player reads is what the troop does.
class TroopBalance {
public:
    // The stats of `type` (0..5) at `tier` (1..5); clamped into the table.
    static TroopStats Of(int type, int tier);
    // Seconds between shots for a fire-rate rating of 1 to 5 stars.
    static float FireRateSeconds(int stars);
    // Search radius for a range rating of 1 to 5 stars.
    static float RangeUnits(int stars);
};

}  // namespace content
