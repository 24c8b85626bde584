/*
 * Runs the transition from a round back to a menu and checks that it finishes with the game clock
 * running or stopped. Each case hands StartTransition a retry flag and a requested state, then
 * steps the world until the expected menu is current and the cover is hidden.
 */
#include "game/ui/UITransition.h"

#include <gtest/gtest.h>

#include "ScreenTestWorld.h"
#include "game/combat/LevelController.h"

namespace game {
namespace {

using screens::ScreenTestWorld;

struct TransitionCase {
    const char* name;
    bool retry;
    UISTATE asked;
    // May differ from the state asked for: asking for SHOP ends on MENU.
    UISTATE shown;
    float timeScale;
};

class TransitionTest : public ScreenTestWorld, public ::testing::WithParamInterface<TransitionCase> {};

// The fades and waits run on real time, and the stage load behind the cover
// must not wait for game time either: every transition ends on its menu.
TEST_P(TransitionTest, EndsOnItsMenuWhateverTheTimeScale) {
    const TransitionCase& c = GetParam();
    Enter(UISTATE::INGAME);
    // Set after the round is entered, so only the transition runs under this scale.
    world->GetTime().timeScale = c.timeScale;
    ui->StartTransition(0, c.retry, c.asked);
    ASSERT_TRUE(StepUntil([this, &c] { return ui->currState == c.shown && !Shown(ui->transition); }, 5))
        << "state " << static_cast<int>(ui->currState);
    EXPECT_TRUE(Shown(c.shown == UISTATE::MENU ? ui->mainMenu : ui->mainMenuHorde));
    EXPECT_NE(gm->levelController.Get(), nullptr) << "the stage was loaded again";
    // In the cases that start from 0 this shows that the transition put the clock back.
    EXPECT_EQ(world->GetTime().timeScale, 1) << "the menu runs on game time";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransitionTest,
    ::testing::Values(TransitionCase{"ToTheMainMenu", true, UISTATE::SHOP, UISTATE::MENU, 1},
                      TransitionCase{"ToTheMainMenuFromTimeScaleZero", true, UISTATE::SHOP, UISTATE::MENU, 0},
                      TransitionCase{"HomeFromTimeScaleZero", false, UISTATE::SHOP, UISTATE::MENU, 0},
                      TransitionCase{"ToTheHordeMenuFromTimeScaleZero", true, UISTATE::MENU_HORDE, UISTATE::MENU_HORDE,
                                     0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
