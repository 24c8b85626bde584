#pragma once
#include "engine/ui/Widgets.h"
#include "game/ui/UIWin.h"

namespace game {

// The horde result screen: the won screen's twin with the kill count, the
// horde play count and the way back to the horde menu.
class UIResult : public RewardScreen {
public:
    static constexpr const char* TYPE_NAME = "UIResult";
    std::shared_ptr<engine::Component> CloneComponent() const override { return std::make_shared<UIResult>(*this); }
    std::string TypeName() const override { return TYPE_NAME; }
    void Reflect(engine::Reflector& r) override;

    // Plays the win sound, shows reward and kills, reports "horde_end", counts
    // the horde game in LevelHorde and swings the needle.
    void EnableUI();

    engine::Ref<engine::Label> kills;
    engine::Ref<engine::Label> best;  // the best horde game so far, this one included

protected:
    const char* ContinueName() const override { return ButtonName::CONTINUE_HORDE; }
    UISTATE Destination() const override { return UISTATE::MENU_HORDE; }
};

}  // namespace game
