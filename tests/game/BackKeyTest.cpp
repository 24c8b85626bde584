/*
 * Sends back key presses through the input queue of a whole game world and checks which screen or
 * dialog reacts. One press is expected to close just the topmost thing: settings before the shop,
 * the shop before the menu, and the leave dialog opens only from a bare menu. In a round the same
 * key pauses and then starts the resume count. The helpers wait for transitions to end, since the
 * next press has to meet a settled screen.
 */
#include "game/ui/BackKey.h"

#include <gtest/gtest.h>

#include "ScreenTestWorld.h"
#include "game/ui/UIPause.h"
#include "game/ui/UISettings.h"

namespace game {
namespace {

using screens::ScreenTestWorld;

class BackKeyTest : public ScreenTestWorld {
protected:
    // The back key goes down and up, then the screens settle.
    void Back() {
        // The press is only queued here and takes effect during the step that follows. Waiting for
        // ui->raycast to hide then lets the transition finish.
        world->GetInput().QueueBackKey();
        Steps(1);
        ASSERT_TRUE(StepUntil([this] { return !Shown(ui->raycast); }));
        StepFor(0.5);  // dialogs that close after their animation
    }
    void OpenSettings() {
        ui->UIState(UISTATE::SETTINGS);
        ASSERT_TRUE(StepUntil([this] { return Shown(ui->settings) && !Shown(ui->raycast); }));
    }
    UIPause* Pause() const { return ui->canvas->GetComponentInChildren<UIPause>(true); }
    // The pause dialog may not be found at all, so the pointer is tested before its owner is read.
    bool PauseOpen() const { return Pause() && Shown(Pause()->Owner()); }
};

TEST_F(BackKeyTest, ClosesTheScreenOnTopAndReturnsToTheMenu) {
    struct Case {
        UISTATE state;
        // A pointer to member lets one loop check a different UIManager field for each state, read
        // as ui->*c.screen.
        engine::Ref<engine::GameObject> UIManager::*screen;
    };
    const Case cases[] = {
        {UISTATE::UPGRADE, &UIManager::upgrade},    {UISTATE::SHOP, &UIManager::shop},
        {UISTATE::BUY_TROOP, &UIManager::buyTroop}, {UISTATE::BASE, &UIManager::baseUpgrade},
        {UISTATE::NEW_TROOP, &UIManager::newTroop},
    };
    gm->SetTutorialBase(false);  // the base's first visit hides its way out until the tutorial ends
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Enter(c.state);
        ASSERT_TRUE(Shown(ui->*c.screen));
        Back();
        EXPECT_EQ(ui->currState, UISTATE::MENU);
        EXPECT_FALSE(Shown(ui->*c.screen));
        EXPECT_FALSE(Shown(ui->leave)) << "the leave dialog waits for a bare menu";
    }
}

TEST_F(BackKeyTest, SettingsCloseBeforeAnythingUnderThem) {
    OpenSettings();
    // Drops what opening the settings recorded, so the comparison below sees the back key's own
    // tap and nothing else.
    haptics->TakeLines();
    audio->TakeLines();
    Back();
    EXPECT_FALSE(Shown(ui->settings));
    EXPECT_FALSE(Shown(ui->leave)) << "the leave dialog must not open behind the settings";
    EXPECT_EQ(ui->currState, UISTATE::MENU);
    EXPECT_EQ(haptics->TakeLines(), std::vector<std::string>{"tap 25"}) << "as the settings' own button";

    // Over the shop, settings go first and the shop second.
    Enter(UISTATE::SHOP);
    OpenSettings();
    Back();
    EXPECT_FALSE(Shown(ui->settings));
    EXPECT_TRUE(Shown(ui->shop));
    Back();
    EXPECT_FALSE(Shown(ui->shop));
    EXPECT_EQ(ui->currState, UISTATE::MENU);
}

TEST_F(BackKeyTest, OnlyABareMenuAsksToLeaveAndTheDialogCancelsWithIt) {
    Back();
    EXPECT_EQ(ui->currState, UISTATE::LEAVE);
    EXPECT_TRUE(Shown(ui->leave));
    // The second press must cancel the dialog it opened, not open another or leave the game.
    Back();
    ASSERT_TRUE(StepUntil([this] { return ui->currState == UISTATE::MENU; }));
    StepFor(0.5);
    EXPECT_FALSE(Shown(ui->leave));
}

TEST_F(BackKeyTest, InARoundItPausesAndThenResumes) {
    Enter(UISTATE::INGAME);
    Back();
    ASSERT_TRUE(PauseOpen());
    EXPECT_EQ(world->GetTime().timeScale, 0);
    EXPECT_FALSE(Shown(ui->leave));
    Back();
    EXPECT_TRUE(Pause()->CountingDown()) << "back on the pause dialog is its resume";
    Back();  // during the count: nothing more to close
    EXPECT_TRUE(Pause()->CountingDown());
    // The dialog stays open until the count runs out, so the wait gets an explicit limit of 6.
    // Time scale returns to 1 only after that.
    ASSERT_TRUE(StepUntil([this] { return !PauseOpen(); }, 6));
    EXPECT_EQ(world->GetTime().timeScale, 1);
    EXPECT_EQ(ui->currState, UISTATE::INGAME);
}

TEST_F(BackKeyTest, ThePauseKeyTogglesThePause) {
    // Called from the menu, the toggle must do nothing. The same call opens the pause once a round
    // is running.
    BackKey::TogglePause();
    EXPECT_FALSE(PauseOpen()) << "no pause outside a round";
    Enter(UISTATE::INGAME);
    BackKey::TogglePause();
    ASSERT_TRUE(PauseOpen());
    EXPECT_EQ(world->GetTime().timeScale, 0);
    BackKey::TogglePause();
    EXPECT_TRUE(Pause()->CountingDown());
    ASSERT_TRUE(StepUntil([this] { return !PauseOpen(); }, 6));
    EXPECT_EQ(world->GetTime().timeScale, 1);
}

}  // namespace
}  // namespace game
