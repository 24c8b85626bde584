#include "game/ui/UIResult.h"

#include <algorithm>
#include <climits>

#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/services/GameEvents.h"

namespace game {

void UIResult::Reflect(engine::Reflector& r) {
    ReflectReward(r);
    r.Field("kills", kills);
    r.Field("best", best);
    r.Method("EnableUI", [this] { EnableUI(); });
}

void UIResult::EnableUI() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::WIN);
    if (auto label = reward.Lock()) label->text = ClaimText(gm->TempMoney());
    if (auto label = kills.Lock()) label->text = std::to_string(gm->TempKill()) + " kills";
    // Whether the round rules stored this game's record yet or not, it counts.
    if (auto label = best.Lock()) label->text = "BEST " + std::to_string(std::max(gm->HighestKills(), gm->TempKill()));
    GameEvents::HordeEnd(gm->TempKill(), gm->LevelHorde());
    // The game counted and its reward owed in one write.
    engine::FlushGroup oneWrite(gm->GetWorld().Prefs());
    // The count reported is the game being ended; a hostile save must not wrap it.
    if (gm->LevelHorde() < INT_MAX) gm->SetLevelHorde(gm->LevelHorde() + 1);
    owed = 0;
    OweReward();
    OfferReward();
}

}  // namespace game
