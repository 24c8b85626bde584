#pragma once
#include "engine/ui/Graphic.h"
#include "game/ui/UISTATE.h"

namespace game {

// The full-screen fade between a level and a menu.
class UITransition : public engine::Behaviour<UITransition> {
public:
    static constexpr const char* TYPE_NAME = "UITransition";
    void Reflect(engine::Reflector& r) override;

    // Fades in, reloads the stage, asks for `state` (MENU instead of SHOP), fades out.
    void StartTransition(bool retry, float delay, UISTATE state);
    // Fades in, asks for `state`, fades out; no stage load.
    void StartTransition(UISTATE state);

    engine::Ref<engine::Image> background;

private:
    engine::Task Long(bool retry, float delay, UISTATE state);
    engine::Task Short(UISTATE state);
    void Fade(float alpha, float seconds, bool hideAtEnd);
};

}  // namespace game
