/*
 * Drives the horde HUD: Update redraws the clock from GameManager's horde timer, while the kill
 * counter changes only when UpdateUI is called. Start ties the home and pause buttons to Home and
 * Pause. Widgets and managers are looked up at the moment of use, and a missing one just skips its
 * step.
 */
#include "game/ui/UIGameplayHorde.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/combat/RoundRules.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPause.h"

namespace game {

void UIGameplayHorde::Reflect(engine::Reflector& r) {
    r.Field("kills", kills);
    r.Field("home", home);
    r.Field("timer", timer);
    r.Field("pause", pause);
    r.Method("UpdateUI", [this] { UpdateUI(); });
    r.Method("Home", [this] { Home(); });
    r.Method("Pause", [this] { Pause(); });
}

void UIGameplayHorde::Start() {
    if (auto b = home.Lock()) b->AddListener([this] { Home(); });
    if (auto b = pause.Lock()) b->AddListener([this] { Pause(); });
}

void UIGameplayHorde::Update() {
    GameManager* gm = GameManager::Instance();
    if (auto label = timer.Lock(); label && gm) label->text = ClockText(gm->HordeTimer());
}

void UIGameplayHorde::UpdateUI() {
    GameManager* gm = GameManager::Instance();
    if (auto label = kills.Lock(); label && gm) label->text = "Kills: " + std::to_string(gm->TempKill());
}

void UIGameplayHorde::Home() {
    TapFeedback::Tap(SFX::ACCEPT);
    if (GameManager* gm = GameManager::Instance()) gm->SetIsGameplay(false);
    // The nuke button is not part of this HUD, so hiding the HUD would leave it on screen; it is
    // switched off here.
    RoundRules::ShowNukeButton(false);
    if (UIManager* ui = UIManager::Instance()) ui->StartTransition(0, true, UISTATE::MENU_HORDE);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(false);
}

void UIGameplayHorde::Pause() {
    TapFeedback::Tap(SFX::ACCEPT);
    UIPause::Open();
}

std::string UIGameplayHorde::ClockText(float seconds) {
    constexpr float LONGEST = 1e9f;  // keeps the conversion defined for any value
    // Drops the fraction; zero, negative, infinite and NaN input all show as 0:00.
    const long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(std::min(seconds, LONGEST)) : 0;
    char text[32];
    // Minutes are not split into hours: 95.7 s gives "1:35" and 3725 s gives "62:05".
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

}  // namespace game
