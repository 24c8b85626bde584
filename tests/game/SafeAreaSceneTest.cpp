#include <gtest/gtest.h>

#include "ScreenTestWorld.h"
#include "game/ui/PinToSafeArea.h"
#include "game/ui/UITopPanel.h"

namespace game {
namespace {

using screens::ScreenTestWorld;

// A phone with a notch at the top and a home bar below: what the front end
// reports on the world's screen is where every screen's safe panel ends up.
class SafeAreaSceneTest : public ScreenTestWorld {
protected:
    void SetUp() override { Start({1080, 1920, {0, 60, 1080, 1760}}); }
};

TEST_F(SafeAreaSceneTest, EveryScreenKeepsItsControlsOutOfTheNotch) {
    Steps(2);
    const auto pins = ui->canvas->GetComponentsInChildren<PinToSafeArea>(true);
    ASSERT_FALSE(pins.empty());
    for (const PinToSafeArea* pin : pins) {
        if (!pin->Owner().ActiveInHierarchy()) continue;  // hidden screens apply theirs when shown
        const engine::RectTransform& rect = *pin->Panel.Get();
        EXPECT_FLOAT_EQ(rect.anchorMin.y, 60.0f / 1920) << pin->Owner().GetTransform().Parent()->name;
        EXPECT_FLOAT_EQ(rect.anchorMax.y, 1820.0f / 1920) << pin->Owner().GetTransform().Parent()->name;
    }
    // The top bar's settings button sits below the notch.
    engine::Canvas* canvas = world->System<engine::UISystem>()->FindCanvas();
    const engine::Rect settings = engine::RectTransform::Of(ui->uiTopPanel->settings->Owner())->CanvasRect();
    EXPECT_LE(canvas->CanvasToScreen(settings.Max()).y, 1820.5f);

    world->GetScreen().safeArea = {};  // the notch goes away (say, an external display)
    Steps(1);
    for (const PinToSafeArea* pin : pins) {
        if (pin->Owner().ActiveInHierarchy()) {
            EXPECT_FLOAT_EQ(pin->Panel->anchorMax.y, 1);
        }
    }
}

}  // namespace
}  // namespace game
