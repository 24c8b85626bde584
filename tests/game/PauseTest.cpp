/*
 * Plays the pause dialog through a stepped test world and checks its effect on time, screens,
 * sound and settings. The base fixture enters a normal round; a test then opens the dialog,
 * presses its buttons and steps frames until the time scale, the count text or the UI state
 * changes. Game time stands still while the dialog is open, so the resume count is measured on
 * real time. Two derived fixtures repeat their cases with parameters: one pairs the dialog's
 * switches with the settings card, the other starts the world at several screen sizes.
 */
#include "game/ui/UIPause.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenTestWorld.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIMenuHorde.h"
#include "game/ui/UISettings.h"

namespace game {
namespace {

using screens::ScreenTestWorld;

// A round has to be running before a case begins, because UIPause::Open gives null on the menu.
class PauseTest : public ScreenTestWorld {
protected:
    void SetUp() override {
        ScreenTestWorld::SetUp();
        Enter(UISTATE::INGAME);
    }
    float TimeScale() const { return world->GetTime().timeScale; }
    // Tells reuse from cloning: a second clone under the canvas would make this 2 even if Open
    // returned a valid pointer.
    int Dialogs() const { return static_cast<int>(ui->canvas->GetComponentsInChildren<UIPause>(true).size()); }
    // Runs until the count reads `text`; the real time it first did, or -1.
    double WhenCountReads(UIPause& pause, const std::string& text) {
        // On a timeout the -1 spoils the caller's subtraction, so the timing check fails too: with
        // a tap at 2, a missing "3" gives -3 instead of about 0.5.
        if (!StepUntil([&] { return pause.countdown->text == text; }, 5)) return -1;
        return RealTime();
    }
};

TEST_F(PauseTest, OpeningStopsGameTimeAndClonesTheDialogOnce) {
    EXPECT_EQ(Dialogs(), 0) << "not part of the start-up";
    UIPause* pause = UIPause::Open();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_TRUE(Shown(pause->Owner()));
    EXPECT_TRUE(Shown(pause->panel));
    EXPECT_EQ(pause->countdown->text, "");
    EXPECT_EQ(UIPause::Open(), pause) << "a second press finds it open";
    // Compared for exact equality after a second of frames; at time scale 0 a frame adds nothing,
    // so no tolerance is needed.
    const double gameTime = world->GetTime().time;
    StepFor(1);
    EXPECT_EQ(world->GetTime().time, gameTime) << "the round stands still";

    pause->resume->Click();
    // The dialog hides when the count ends. Opening it again must give the same pointer and leave
    // one dialog, which shows that closing keeps the clone for reuse.
    ASSERT_TRUE(StepUntil([&] { return !Shown(pause->Owner()); }));
    EXPECT_EQ(UIPause::Open(), pause);
    EXPECT_EQ(Dialogs(), 1);
}

TEST_F(PauseTest, TheHudPauseButtonOpensThisDialog) {
    ui->uiGameplay->pause->Click();
    // The click hands back no pointer, so the dialog is looked up under the canvas, where Open
    // puts its clone.
    UIPause* pause = ui->canvas->GetComponentInChildren<UIPause>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_TRUE(Shown(pause->panel));
    EXPECT_EQ(pause->countdown->text, "");
    pause->resume->Click();
    ASSERT_TRUE(StepUntil([this] { return TimeScale() == 1; }, 5));
    EXPECT_EQ(ui->currState, UISTATE::INGAME);
    EXPECT_EQ(UIPause::Open(), pause);
    EXPECT_EQ(Dialogs(), 1);
}

TEST_F(PauseTest, OutsideARoundOrWhileAScreenChangesNothingPauses) {
    ui->UIState(UISTATE::INGAME);  // pending: the blocker is up
    EXPECT_EQ(UIPause::Open(), nullptr);
    // Once this change is complete nothing is pending, so the second refusal comes from the menu
    // state alone. Neither refusal may leave a trace: time still runs and no dialog was cloned.
    Enter(UISTATE::MENU);
    EXPECT_EQ(UIPause::Open(), nullptr);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(Dialogs(), 0);
}

TEST_F(PauseTest, ResumeCountsThreeTwoOneOnRealTimeThenTheRoundRuns) {
    UIPause* pause = UIPause::Open();
    ASSERT_NE(pause, nullptr);
    // Empties the sound and haptic records, so the exact lists below hold just what the resume
    // click caused.
    TakeRecords();
    const double tap = RealTime();
    pause->resume->Click();
    EXPECT_FALSE(Shown(pause->panel)) << "the count stands alone";
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{SoundName(SFX::ACCEPT)});
    EXPECT_EQ(haptics->TakeLines(), std::vector<std::string>{"tap 25"});

    const double three = WhenCountReads(*pause, "3");
    // The count waits half a second before its first digit. Clicks and text changes are seen on
    // frame boundaries, hence a tolerance of two frames.
    EXPECT_NEAR(three - tap, 0.5, 2 * FRAME);
    bool punched = false;
    // The scale is sampled over six frames and the results are combined, since a single sample
    // could fall on a moment when the punch passes through 1.
    for (int i = 0; i < 6; i++, Steps(1)) punched |= pause->countdown->Owner().GetTransform().LocalScale().x != 1;
    EXPECT_TRUE(punched) << "the punch runs at time scale 0";
    // Lets the punch finish while "3" is still up. This wait and the six frames above must stay
    // under one second in total, or the punch of "2" would already be running.
    StepFor(0.3);
    EXPECT_EQ(pause->countdown->Owner().GetTransform().LocalScale().x, 1) << "each punch ends where it began";
    const double two = WhenCountReads(*pause, "2");
    EXPECT_NEAR(two - three, 1, 2 * FRAME);
    const double one = WhenCountReads(*pause, "1");
    EXPECT_NEAR(one - two, 1, 2 * FRAME);
    EXPECT_EQ(TimeScale(), 0);
    ASSERT_TRUE(StepUntil([this] { return TimeScale() == 1; }, 2));
    EXPECT_NEAR(RealTime() - one, 1, 2 * FRAME);
    EXPECT_EQ(ui->currState, UISTATE::INGAME);
    EXPECT_FALSE(Shown(pause->Owner()));
    // One sound for each digit. The click's own sound was taken from the record earlier, so it is
    // not a fourth entry.
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>(3, SoundName(SFX::ACCEPT)));
}

TEST_F(PauseTest, ASecondResumeStartsTheCountAgain) {
    UIPause* pause = UIPause::Open();
    ASSERT_NE(pause, nullptr);
    pause->Resume();
    // Interrupts the first count midway. If it survived the second Resume, the round would start
    // about 2 seconds later, after the rest of "2" and "1", and not after the full count.
    WhenCountReads(*pause, "2");
    const double again = RealTime();
    pause->Resume();
    const double three = WhenCountReads(*pause, "3");
    EXPECT_NEAR(three - again, 0.5, 2 * FRAME);
    ASSERT_TRUE(StepUntil([this] { return TimeScale() == 1; }, 5));
    // The full count is 0.5 + 1 + 1 + 1 = 3.5 seconds from the second call.
    EXPECT_NEAR(RealTime() - again, 3.5, 3 * FRAME) << "four waits, each ending on a frame";
}

TEST_F(PauseTest, AHordeRoundResumesOnTheHordeHud) {
    Enter(UISTATE::INGAME_HORDE);
    UIPause* pause = UIPause::Open();
    ASSERT_NE(pause, nullptr);
    pause->Resume();
    ASSERT_TRUE(StepUntil([this] { return TimeScale() == 1; }, 5));
    EXPECT_EQ(ui->currState, UISTATE::INGAME_HORDE);
}

TEST_F(PauseTest, HomeLeavesThroughTheTransitionToTheMainMenu) {
    UIPause* pause = UIPause::Open();
    ASSERT_NE(pause, nullptr);
    // Raised by hand, so that the false expected after the click proves that going home cleared
    // it.
    gm->SetIsGameplay(true);
    TakeRecords();
    pause->home->Click();
    // No frame has been stepped since the click, so time and the gameplay flag must change in the
    // click itself and not when the transition ends.
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(gm->IsGameplay()) << "nothing of the round runs on behind the fade";
    const std::vector<std::string> sounds = audio->TakeLines();
    // Calling front() on an empty vector is undefined, so the test stops here if nothing was
    // played. Only the first sound is compared; others may follow it.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), SoundName(SFX::DECLINE));
    EXPECT_TRUE(Shown(ui->transition));
    ASSERT_TRUE(StepUntil([this] { return ui->currState == UISTATE::MENU; }));
    EXPECT_FALSE(Shown(pause->Owner()));
    EXPECT_FALSE(Shown(ui->gameplay));
    EXPECT_TRUE(Shown(ui->mainMenu));
}

TEST_F(PauseTest, HomeInAHordeRoundEndsOnTheHordeMenuWithItsHudGone) {
    Enter(UISTATE::MENU_HORDE);
    // Enters the round through the horde menu's own play action instead of Enter, so that home is
    // tested with the state a real start leaves behind.
    ui->uiMenuHorde->Play();
    ASSERT_TRUE(StepUntil([this] { return ui->currState == UISTATE::INGAME_HORDE; }));
    Steps(2);
    UIPause* pause = UIPause::Open();
    ASSERT_NE(pause, nullptr);
    pause->home->Click();
    // The state changes before the transition is gone, so both are awaited. The extra second
    // afterwards would reveal a late switch to another screen.
    ASSERT_TRUE(StepUntil([this] { return ui->currState == UISTATE::MENU_HORDE && !Shown(ui->transition); }, 5));
    StepFor(1);
    EXPECT_EQ(ui->currState, UISTATE::MENU_HORDE);
    EXPECT_TRUE(Shown(ui->mainMenuHorde));
    EXPECT_FALSE(Shown(ui->mainMenu));
    EXPECT_FALSE(Shown(ui->gameplayHorde)) << "its home button could later abandon a normal round";
    EXPECT_FALSE(Shown(ui->gameplay));
    EXPECT_FALSE(gm->IsGameplay());
    EXPECT_FALSE(ui->menuNormal);
}

// One switch pair: its index in the dialog, its index on the settings card, and the GameManager
// getter that must agree with both. The indexes are kept apart because the two lists need not
// share an order.
struct MirrorCase {
    const char* what;
    int pauseSwitch;
    int settingsSwitch;
    bool (GameManager::*stored)() const;
};

class PauseMirrorTest : public PauseTest, public ::testing::WithParamInterface<MirrorCase> {
protected:
    engine::Switch& Card(int index) { return *ui->uiSettings->Toggle(index); }
};

// Each pause switch drives the setting of its own name on the settings card.
TEST_P(PauseMirrorTest, APauseSwitchDrivesTheSettingOfItsName) {
    const MirrorCase& c = GetParam();
    UIPause* pause = UIPause::Open();
    ASSERT_NE(pause, nullptr);
    // Starts from a switch that is on, so one toggle must turn off the card's switch and the
    // stored value together.
    pause->toggleData[c.pauseSwitch].toggle->Toggle();
    EXPECT_FALSE(Card(c.settingsSwitch).IsOn()) << c.what;
    EXPECT_FALSE((gm->*c.stored)()) << c.what;
    // Guards against crossed wiring: the two settings that were not touched must still be on.
    for (int other = 0; other < 3; other++) {
        if (other == c.settingsSwitch) continue;
        EXPECT_TRUE(Card(other).IsOn()) << c.what << " left switch " << other;
    }
    StepFor(0.35);  // at time scale 0
    EXPECT_FLOAT_EQ(pause->toggleData[c.pauseSwitch].handle->anchoredPosition.x, -UIPause::HANDLE_X);
    EXPECT_EQ(pause->toggleData[c.pauseSwitch].backgroundOn->Alpha(), 0);
}

TEST_P(PauseMirrorTest, TheDialogCopiesTheCardEachTimeItOpens) {
    const MirrorCase& c = GetParam();
    // Changed before Open, because the dialog reads the card when it opens. The switch is then
    // checked without stepping a frame, while its handle gets 0.35 seconds to slide to the off
    // side.
    Card(c.settingsSwitch).SetIsOn(false);
    UIPause* pause = UIPause::Open();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->toggleData[c.pauseSwitch].toggle->IsOn()) << c.what;
    StepFor(0.35);
    EXPECT_FLOAT_EQ(pause->toggleData[c.pauseSwitch].handle->anchoredPosition.x, -UIPause::HANDLE_X);
    EXPECT_FALSE(Card(c.settingsSwitch).IsOn()) << "copying does not echo back";
}

INSTANTIATE_TEST_SUITE_P(
    Switches, PauseMirrorTest,
    ::testing::Values(MirrorCase{"sound", UIPause::SOUND_SWITCH, UISettings::SOUND_SWITCH, &GameManager::Sound},
                      MirrorCase{"music", UIPause::MUSIC_SWITCH, UISettings::MUSIC_SWITCH, &GameManager::BGM},
                      MirrorCase{"vibration", UIPause::VIBRATION_SWITCH, UISettings::VIBRATION_SWITCH,
                                 &GameManager::Vibrate}));

class PauseLayoutTest : public PauseTest, public ::testing::WithParamInterface<engine::Screen> {
protected:
    // Stands in for PauseTest::SetUp: the world starts at the parameter's screen size, and the
    // round is entered on that screen.
    void SetUp() override {
        Start(GetParam());
        Enter(UISTATE::INGAME);
    }
};

TEST_P(PauseLayoutTest, TheButtonsAndSwitchesCanBePressed) {
    UIPause* pause = UIPause::Open();
    ASSERT_NE(pause, nullptr);
    Steps(1);
    ExpectPressable({&pause->resume->Owner(), &pause->home->Owner(), &pause->toggleData[0].toggle->Owner(),
                     &pause->toggleData[1].toggle->Owner(), &pause->toggleData[2].toggle->Owner()});
}

// Two portrait sizes with the same ratio, 1080/1920 = 720/1280 = 0.5625, show that resolution
// alone does not matter; the third turns the screen to landscape.
INSTANTIATE_TEST_SUITE_P(Screens, PauseLayoutTest,
                         ::testing::Values(engine::Screen{1080, 1920}, engine::Screen{720, 1280},
                                           engine::Screen{1920, 1080}));

}  // namespace
}  // namespace game
