/*
 * Hides a change of screen behind a fading image. Each StartTransition overload starts a coroutine
 * that fades in, waits for the fade, asks the UI manager for the new state and fades out; the long
 * one also loads the stage while the screen is covered.
 */
#include "game/ui/UITransition.h"

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenFactory.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

void UITransition::Reflect(engine::Reflector& r) { r.Field("background", background); }

void UITransition::StartTransition(bool retry, float delay, UISTATE state) { StartTask(Long(retry, delay, state)); }

void UITransition::StartTransition(UISTATE state) { StartTask(Short(state)); }

void UITransition::Fade(float alpha, float seconds, bool hideAtEnd) {
    auto image = background.Lock();
    if (!image) return;
    engine::Image* img = image.get();
    auto handle = engine::tween::Float(
        background, [img] { return img->Alpha(); }, [img](float a) { img->SetAlpha(a); }, alpha, seconds);
    handle.SetUpdate(true);
    if (hideAtEnd) {
        // The callback holds the object weakly, so a pending fade does not keep it alive.
        std::weak_ptr<engine::GameObject> self = OwnerShared();
        handle.OnComplete([self] {
            if (auto o = self.lock()) o->SetActive(false);
        });
    }
}

engine::Task UITransition::Long(bool retry, float delay, UISTATE state) {
    co_await engine::WaitRealSeconds{delay};
    Fade(1, 0.3f, false);
    // Fade only starts the tween, so this wait must match its 0.3 seconds or the change would
    // show.
    co_await engine::WaitRealSeconds{0.3};
    // The stage load waits for physics steps, which stand still at time scale 0;
    // the menu it leads to runs on game time anyway.
    engine::Time& time = GetWorld().GetTime();
    if (time.timeScale == 0) time.timeScale = 1;
    // The load is awaited, so the new state is asked for on a finished stage. The flag is
    // inverted: a retry calls LoadLevel(false).
    if (GameManager* gm = GameManager::Instance()) co_await gm->LoadLevel(!retry);
    if (UIManager* ui = UIManager::Instance()) ui->UIState(state == UISTATE::SHOP ? UISTATE::MENU : state);
    co_await engine::WaitRealSeconds{0.1};
    Fade(0, 0.7f, true);
}

engine::Task UITransition::Short(UISTATE state) {
    Fade(1, 0.3f, false);
    co_await engine::WaitRealSeconds{0.3};
    if (UIManager* ui = UIManager::Instance()) ui->UIState(state);
    // Hides the object at its end, so the covering image does not stay active.
    Fade(0, 0.3f, true);
}

}  // namespace game
