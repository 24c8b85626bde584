/*
 * Turns every model in a flat list off, then at most one back on, picked by type and tier.
 */
#include "game/board/TroopPreview.h"

#include "engine/core/Log.h"
#include "game/board/TroopType.h"

namespace game {

void TroopPreview::Reflect(engine::Reflector& r) {
    r.Refs("skins", skins);
    r.Method("HideAll", [this] { SetTroop(-1, 0); });
}

void TroopPreview::SetTroop(int troopType, int troopIndex) {
    for (auto& skin : skins)
        if (auto o = skin.Lock()) o->SetActive(false);
    if (!IsTroopType(troopType)) return;
    if (!IsTroopTier(troopIndex)) {
        engine::Log::Warning("TroopPreview: no model for tier " + std::to_string(troopIndex));
        return;
    }
    // Each type owns a run of five slots: type 2, tier 3 gives 2 * 5 + 3 - 1 = 12, and type 5,
    // tier 5 gives 29, the last.
    const size_t index = static_cast<size_t>(troopType * TROOP_TIER_MAX + troopIndex - 1);
    if (index < skins.size())
        if (auto o = skins[index].Lock()) o->SetActive(true);
}

}  // namespace game
