/*
 * Links the bar's two buttons to the UI manager and the game manager and writes the money label on
 * request. Nothing here watches the money, so code that changes it must call UpdateUI afterwards,
 * as the shop and the upgrade screen do.
 */
#include "game/ui/UITopPanel.h"

#include "engine/reflect/Reflector.h"
#include "game/core/GameManager.h"
#include "game/core/SuffixFormat.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"

namespace game {
void UITopPanel::Reflect(engine::Reflector& r) {
    r.Field("settings", settings);
    r.Field("nuke", nuke);
    r.Field("money", money);
    r.Field("vip", vip);
    r.Method("UpdateUI", [this] { UpdateUI(); });
    r.Method("Setting", [this] { Setting(); });
    r.Method("Nuke", [this] { Nuke(); });
}

void UITopPanel::Start() {
    if (auto b = settings.Lock()) b->AddListener([this] { Setting(); });
    if (auto b = nuke.Lock()) b->AddListener([this] { Nuke(); });
}

void UITopPanel::UpdateUI() {
    GameManager* gm = GameManager::Instance();
    // Without a game manager the label keeps its old text, while the badge below is still shown.
    if (auto label = money.Lock(); label && gm) label->text = COIN_TAG + SuffixFormat::FormatWithSuffix(gm->Money());
    if (auto badge = vip.Lock()) badge->SetActive(true);
}

void UITopPanel::Setting() {
    TapFeedback::Tap(SFX::ACCEPT);
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::SETTINGS);
}

void UITopPanel::Nuke() {
    TapFeedback::Tap(SFX::ACCEPT);
    if (GameManager* gm = GameManager::Instance()) gm->Nuke();
}

}  // namespace game
