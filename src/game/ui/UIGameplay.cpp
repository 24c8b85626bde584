#include "game/ui/UIGameplay.h"

#include <string>

#include "game/combat/LevelController.h"
#include "game/combat/Player.h"
#include "game/core/GameManager.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIPause.h"

namespace game {

void UIGameplay::Reflect(engine::Reflector& r) {
    r.Field("level", level);
    r.Field("fill", fill);
    r.Field("tutorial", tutorial);
    r.Field("pause", pause);
    r.Method("EnableUI", [this] { EnableUI(); });
    r.Method("Pause", [this] { Pause(); });
}

void UIGameplay::Start() {
    if (auto b = pause.Lock()) b->AddListener([this] { Pause(); });
}

void UIGameplay::Update() {
    GameManager* gm = GameManager::Instance();
    auto bar = fill.Lock();
    // Mini-bosses may push the kills past the target; the bar stops at empty.
    if (gm && bar) bar->fillAmount = engine::Clamp01(gm->TimerLeft());
    if (auto b = pause.Lock()) b->interactable = !UIPause::RoundDecided();
    if (gm && CommanderHasFired(*gm))
        if (auto overlay = tutorial.Lock()) overlay->SetActive(false);  // the hint has been taken
}

bool UIGameplay::CommanderHasFired(const GameManager& gm) {
    const LevelController* stage = gm.levelController.Get();
    const Player* player = stage ? stage->player.Get() : nullptr;
    // The round starts on a full magazine; any round spent, or a reload, means a shot.
    return gm.IsGameplay() && player && (player->bullet < player->maxBullet || !player->canShot);
}

void UIGameplay::EnableUI() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (auto overlay = tutorial.Lock()) overlay->SetActive(gm->Tutorial());
    if (gm->Tutorial()) gm->SetTutorial(false);  // the overlay belongs to one level only
    if (auto caption = level.Lock()) caption->text = "wave " + std::to_string(gm->Level());
    if (auto bar = fill.Lock()) bar->fillAmount = engine::Clamp01(gm->TimerLeft());
}

void UIGameplay::Pause() {
    TapFeedback::Tap(SFX::ACCEPT);
    UIPause::Open();
}

}  // namespace game
