/*
 * Turns a building's hover, press and release events into a tap that shows `canvas`, carrying
 * `over` and `pressed` from one event to the next.
 */
#include "game/ui/UIUpgradeBase.h"

#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"
#include "game/ui/TapFeedback.h"

namespace game {

void UIUpgradeBase::Reflect(engine::Reflector& r) {
    r.Field("baseType", baseType);
    r.Field("canvas", canvas);
}

void UIUpgradeBase::OnPointerEnter() { over = true; }

void UIUpgradeBase::OnPointerExit() { over = false; }

void UIUpgradeBase::OnPointerDown() { pressed = !PointerOverUI(); }

// Released over the same building it was pressed on, as a tap.
void UIUpgradeBase::OnPointerUp() {
    const bool tapped = pressed && over;
    // Cleared before the early return, so a press dragged off the building leaves nothing for a
    // later release to complete.
    pressed = false;
    if (!tapped) return;
    TapFeedback::Tap(SFX::ACCEPT);
    if (auto c = canvas.Lock()) c->SetActive(true);
}

bool UIUpgradeBase::PointerOverUI() const {
    auto* ui = GetWorld().System<engine::UISystem>();
    return ui && ui->IsPointerOverUI();
}

}  // namespace game
