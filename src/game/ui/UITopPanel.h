#pragma once
#include "engine/scene/GameObject.h"
#include "engine/ui/Widgets.h"

namespace game {

// The bar above every menu: money, settings and the nuke. The UI manager
// refreshes it at the end of every screen change, the game manager at every money change.
class UITopPanel : public engine::Behaviour<UITopPanel> {
public:
    static constexpr const char* TYPE_NAME = "UITopPanel";
    // Inline icon 19 of the label's sprite sheet is the coin.
    static constexpr const char* COIN_TAG = "<sprite=19> ";

    void Reflect(engine::Reflector& r) override;
    void Start() override;

    // Money label and the always-shown badge.
    void UpdateUI();
    // Opens the settings panel over the current screen.
    void Setting();
    // Fires the nuke of the running round.
    void Nuke();

    engine::Ref<engine::Button> settings;
    engine::Ref<engine::Button> nuke;
    engine::Ref<engine::Label> money;
    engine::Ref<engine::GameObject> vip;
};

}  // namespace game
