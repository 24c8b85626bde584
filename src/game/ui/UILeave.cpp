/*
 * Runs the quit dialog: Confirm asks the world to quit, and Cancel plays the closing animation
 * while the menu state is requested with a delay. The animator is switched off when its
 * AnimationDone message arrives and on again for the next animation.
 */
#include "game/ui/UILeave.h"

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/ui/TapFeedback.h"
#include "game/ui/UIManager.h"

namespace game {

void UILeave::Reflect(engine::Reflector& r) {
    r.Field("anim", anim);
    r.Field("cancel", cancel);
    r.Field("confirm", confirm);
    r.Method("Cancel", [this] { Cancel(); });
    r.Method("Confirm", [this] { Confirm(); });
}

void UILeave::Start() {
    // Takes the animator from the dialog's own object, replacing a reference set earlier.
    anim = engine::Ref<engine::Animator>(Owner().GetComponentShared<engine::Animator>());
    if (auto b = cancel.Lock()) b->AddListener([this] { Cancel(); });
    if (auto b = confirm.Lock()) b->AddListener([this] { Confirm(); });
}

void UILeave::OnEnable() {
    if (auto a = anim.Lock()) a->SetEnabled(true);
}

bool UILeave::OnMessage(std::string_view name, const std::any&) {
    if (name != "AnimationDone") return false;
    AnimationDone();
    return true;
}

void UILeave::AnimationDone() {
    if (auto a = anim.Lock()) a->SetEnabled(false);
}

void UILeave::Cancel() {
    TapFeedback::Tap(SFX::DECLINE);
    if (auto a = anim.Lock()) {
        // AnimationDone has usually disabled the animator by now, so it is enabled before "Close"
        // is played.
        a->SetEnabled(true);
        a->Play("Close");
    }
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::MENU, 0.33f);
}

void UILeave::Confirm() { GetWorld().RequestQuit(); }

}  // namespace game
