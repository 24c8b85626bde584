#pragma once
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace game {

// The start-up loading screen: a cycling caption, a bar the preload advances,
// and a closing animation.
class UILoading : public engine::Behaviour<UILoading> {
public:
    static constexpr const char* TYPE_NAME = "UILoading";
    void Reflect(engine::Reflector& r) override;
    void Start() override;

    static constexpr float STEP_SECONDS = 0.3f;
    // Records `value` more progress; the bar moves to it over `seconds` of game time, so
    // it shows how far start-up has come and is full only as the screen closes.
    void AddLoadingBar(float value, float seconds = STEP_SECONDS);
    // Plays "Close", then hides the screen 0.67 s of game time later.
    void FadeAnimation();

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Label> loading;
    engine::Ref<engine::Slider> loadingBar;
    float currValue = 0;

private:
    engine::Task TextCycle();
    engine::Task Close();
};

}  // namespace game
