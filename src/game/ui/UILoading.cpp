/*
 * Runs the loading screen: Start empties the bar and starts the endless caption loop,
 * AddLoadingBar moves the bar, and FadeAnimation plays the closing animation and then deactivates
 * the screen.
 */
#include "game/ui/UILoading.h"

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenFactory.h"

namespace game {

void UILoading::Reflect(engine::Reflector& r) {
    r.Field("anim", anim);
    r.Field("loading", loading);
    r.Field("loadingBar", loadingBar);
    r.Field("currValue", currValue);
    r.Method("FadeAnimation", [this] { FadeAnimation(); });
}

void UILoading::Start() {
    anim = engine::Ref<engine::Animator>(Owner().GetComponentShared<engine::Animator>());
    StartTask(TextCycle());
    if (auto bar = loadingBar.Lock()) bar->SetValue(0);
}

engine::Task UILoading::TextCycle() {
    static constexpr const char* TEXTS[] = {"Loading", "Loading.", "Loading..", "Loading..."};
    for (;;) {
        for (const char* text : TEXTS) {
            if (auto label = loading.Lock()) label->text = text;
            // Four captions of 0.75 s each make a cycle of 3 s.
            co_await engine::WaitSeconds{0.75};
        }
    }
}

void UILoading::AddLoadingBar(float value, float seconds) {
    // The total is kept apart from what the slider shows, so a step that comes while the bar is
    // still moving aims at the full sum: 0.1 and then 0.3 more aims at 0.4.
    currValue += value;
    auto bar = loadingBar.Lock();
    if (!bar) return;
    engine::Slider* slider = bar.get();
    engine::tween::Float(
        loadingBar, [slider] { return slider->Value(); }, [slider](float v) { slider->SetValue(v); }, currValue,
        seconds);
}

void UILoading::FadeAnimation() { StartTask(Close()); }

engine::Task UILoading::Close() {
    if (auto a = anim.Lock()) a->Play("Close");
    co_await engine::WaitSeconds{0.67};
    Owner().SetActive(false);
}

}  // namespace game
