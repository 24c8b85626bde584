#pragma once
#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace game {

class GameManager;

// The HUD of a normal level: the wave caption, a bar of the zombies still to
// kill, the first-level tutorial overlay (gone at the commander's first shot) and the pause button. The nuke button
// is the top panel's, which stays over the HUD.
class UIGameplay : public engine::Behaviour<UIGameplay> {
public:
    static constexpr const char* TYPE_NAME = "UIGameplay";

    // Refreshes the HUD; the INGAME state calls it before showing it.
    void EnableUI();
    // The pause button: stops the game's time and opens the pause dialog (UIPause::Open).
    void Pause();

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

    engine::Ref<engine::Label> level;
    engine::Ref<engine::Image> fill;  // fill amount 1 at the start of the level, 0 at its kill target
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::Button> pause;

private:
    // Whether the commander has spent a round since this round started.
    static bool CommanderHasFired(const GameManager& gm);
};

}  // namespace game
