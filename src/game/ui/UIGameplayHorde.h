#pragma once
#include <string>

#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace game {

// The HUD of horde mode: the kill counter, the time survived, the home button
// that abandons the horde game and the pause button. The nuke button is the
// top panel's, which stays over the HUD.
class UIGameplayHorde : public engine::Behaviour<UIGameplayHorde> {
public:
    static constexpr const char* TYPE_NAME = "UIGameplayHorde";

    // Redraws the kill counter; the INGAME_HORDE state and every kill call it.
    void UpdateUI();
    // Leaves the horde game for the horde menu, without the result screen.
    void Home();
    // The pause button: stops the game's time and opens the pause dialog (UIPause::Open).
    void Pause();
    // Whole seconds as "m:ss".
    static std::string ClockText(float seconds);

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

    engine::Ref<engine::Label> kills;
    engine::Ref<engine::Button> home;
    engine::Ref<engine::Label> timer;  // horde time survived
    engine::Ref<engine::Button> pause;
};

}  // namespace game
