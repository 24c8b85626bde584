#pragma once
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace content {

// The points of a troop model that its weapon fires from; null where the
// look has none (only the Technician's twin turret has a second muzzle).
struct TroopLookParts {
    engine::GameObject* model = nullptr;
    engine::GameObject* muzzle = nullptr;
    engine::GameObject* muzzle2 = nullptr;
};

// The low-poly look of a troop, shared by the troop templates and the preview
// models: one silhouette and weapon per type; per tier a taller body, more
// armour and gear, and the tier's colour on the helmet, the plates, a band and
// a disc under the feet.
class TroopLook {
public:
    // Builds the model of `type` (0..5) at `tier` (1..5) as a child "Model" of
    // `parent`, facing +Z with its feet at y = 0. Out-of-range values are clamped.
    static TroopLookParts Build(engine::GameObject& parent, int type, int tier);
    // Top of the model above its feet, in the parent's units.
    static float Height(int tier);
    // Bronze, silver, gold, platinum, diamond for tiers 1 to 5.
    static engine::Color TierColor(int tier);
    static float TierScale(int tier);
};

}  // namespace content
