#pragma once
#include "engine/animation/Animator.h"
#include "engine/ui/Widgets.h"

namespace game {

// The dialog that asks whether to quit the game.
class UILeave : public engine::Behaviour<UILeave> {
public:
    static constexpr const char* TYPE_NAME = "UILeave";
    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void OnEnable() override;
    bool OnMessage(std::string_view name, const std::any& arg) override;

    void AnimationDone();
    // Closes the dialog; the main menu returns 0.33 s later.
    void Cancel();
    // Quits the application.
    void Confirm();

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Button> cancel;
    engine::Ref<engine::Button> confirm;
};

}  // namespace game
