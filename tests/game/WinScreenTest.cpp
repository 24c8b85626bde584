/*
 * Checks the reward screens shown after a round, from the dial's arithmetic up to whole payouts in
 * a running game. The first tests call static functions with plain numbers; the later ones open a
 * screen, tap a button and step the world until the menu returns, noting how Money changes on the
 * way. Sounds, events and haptics come from recorders that are emptied by reading, so a test
 * clears them before the action it is about and reads each stretch once. The last tests cover
 * layout at several screen sizes and the words and icons on the screens.
 */
#include "game/ui/UIWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "ScreenTestWorld.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/LevelController.h"
#include "game/core/SuffixFormat.h"
#include "game/services/GameEvents.h"
#include "game/ui/UIResult.h"
#include "game/ui/UITopPanel.h"

namespace game {
namespace {

using screens::ScreenTestWorld;
using OUTCOME = engine::RewardedVideoProvider::OUTCOME;

// ---- the dial's bands ----

struct AngleCase {
    // Degrees about z, where values outside 0..360 are allowed and wrap.
    float z;
    int factor;
};

class DialBandTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(DialBandTest, TheNeedleAnglePicksTheFactor) {
    EXPECT_EQ(RewardScreen::FactorForAngle(GetParam().z), GetParam().factor) << "z = " << GetParam().z;
}

// Both edges pay x3, the slopes x2, the middle and every exact boundary x4.
INSTANTIATE_TEST_SUITE_P(Bands, DialBandTest,
                         ::testing::Values(AngleCase{0, 4}, AngleCase{17.9f, 4}, AngleCase{18, 4}, AngleCase{18.1f, 2},
                                           AngleCase{64.9f, 2}, AngleCase{65, 4}, AngleCase{65.1f, 3},
                                           AngleCase{89.9f, 3}, AngleCase{90, 4}, AngleCase{180, 4}, AngleCase{270, 4},
                                           AngleCase{270.1f, 3}, AngleCase{296.9f, 3}, AngleCase{297, 4},
                                           AngleCase{297.1f, 2}, AngleCase{343.9f, 2}, AngleCase{344, 4},
                                           AngleCase{359, 4},
                                           // Outside 0..360 the angle wraps: -80 is 280, 430 is 70.
                                           AngleCase{-80, 3}, AngleCase{-30, 2}, AngleCase{430, 3}, AngleCase{360, 4}));

TEST(RewardTextTest, TheClaimCarriesTheShortAmountAndTheCoin) {
    EXPECT_EQ(RewardScreen::ClaimText(1234), "Claim " + SuffixFormat::FormatWithSuffix(1234) + " <sprite=19>");
    // 2000000000 x 4 is 8000000000, beyond a 32-bit int, so the result must stop at 2147483647 and
    // not wrap to a wrong or negative reward.
    EXPECT_EQ(RewardScreen::Multiplied(2000000000, 4), 2147483647) << "a huge reward saturates";
    // Decimals come without padding zeros, the form the level report below expects in timer=12.5.
    EXPECT_EQ(GameEvents::Decimal(12.5f), "12.5");
    EXPECT_EQ(GameEvents::Decimal(0.25f), "0.25");
}

// ---- the screens in the running game ----

class WinScreenTest : public ScreenTestWorld {
protected:
    // Shows the won (or lost) screen for a reward, with known money before it.
    RewardScreen& Open(bool won, int reward, int money = 1000) {
        // Reward and money are set before Enter, so the screen already opens with them.
        gm->SetTempMoney(reward);
        gm->SetMoney(money);
        Enter(won ? UISTATE::WIN : UISTATE::LOSE);
        // Drops what opening the screen recorded, so that a test's first read holds only the
        // results of its own tap.
        TakeRecords();
        return won ? static_cast<RewardScreen&>(*ui->uiWin) : *ui->uiLose;
    }
    // Maps a needle angle of 0..360 to -180..180: 280 becomes -80, while 90 stays 90. Without this
    // a sweep through the middle would jump from 0 to nearly 360 and could not be compared as one
    // falling series.
    static float SignedZ(const RewardScreen& screen) {
        float z = screen.needle->GetTransform().LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    // Holds the needle at `z` and taps multiply: the tap stops the swing where it stands.
    static void MultiplyAt(RewardScreen& screen, float z) {
        // No frame runs between placing the needle and the click, so the swing cannot move it off
        // the wanted band first.
        screen.needle->GetTransform().SetLocalEulerAngles({0, 0, z});
        screen.watchAds->Click();
    }
    // Runs to `state`, keeping each change of Money on the way.
    std::vector<int> PaymentsUntil(UISTATE state) {
        std::vector<int> paid;
        // The baseline is taken here, so money paid before the call is not listed. A coin worth 0
        // leaves Money unchanged and is not listed either.
        int last = gm->Money();
        EXPECT_TRUE(StepUntil([&] {
            if (gm->Money() != last) paid.push_back(gm->Money() - last);
            last = gm->Money();
            // Sits inside the condition so that it is checked each time the condition runs, not
            // just at the end. The second half lets the final check pass once the target state is
            // reached.
            EXPECT_TRUE(Shown(ui->raycast) || ui->currState == state) << "the blocker holds until the menu";
            return ui->currState == state;
        }));
        return paid;
    }
    // Reading empties the recorder, sounds of other kinds included, so a second call counts only
    // what played since the first.
    int Played(SFX sfx) {
        auto lines = audio->TakeLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), SoundName(sfx)));
    }
};

TEST_F(WinScreenTest, TheNeedleSweepsFromTheLeftEdgeThroughTheMiddleAndBack) {
    RewardScreen& screen = Open(true, 100);
    // Enabling the screen again puts the needle back at 90, so the frame counts below start from a
    // known angle.
    ui->uiWin->EnableUI();
    EXPECT_FLOAT_EQ(SignedZ(screen), 90) << "every opening starts on the left edge";
    std::vector<float> angles;
    // Kept one frame behind because the label shows the factor of the angle before the current
    // step.
    float previous = SignedZ(screen);
    for (int frame = 0; frame < 120; frame++) {
        Steps(1);
        angles.push_back(SignedZ(screen));
        // The label is set before the tweens move the needle in a frame.
        EXPECT_EQ(screen.rewardMultiplier->text, RewardScreen::ClaimText(100 * RewardScreen::FactorForAngle(previous)));
        previous = angles.back();
    }
    // Covers the first 59 frames and leaves out the 60th, where the needle turns. Equal neighbours
    // would pass too; the angle checks below rule out a needle that stands still.
    EXPECT_TRUE(std::is_sorted(angles.begin(), angles.begin() + 59, std::greater<float>())) << "one way for a second";
    // A half swing covers 180 degrees in 60 frames, 3 a frame on average, so 3.1 forgives about
    // one frame of offset.
    EXPECT_NEAR(angles[29], 0, 3.1f) << "through the x4 middle, not round the back";
    EXPECT_NEAR(angles[59], -90, 3.1f);
    EXPECT_NEAR(angles[89], 0, 3.1f) << "and back again";
    EXPECT_NEAR(angles[119], 90, 3.1f);
}

TEST_F(WinScreenTest, EveryBandIsCrossedInOrderOnOneSweep) {
    RewardScreen& screen = Open(true, 100);
    ui->uiWin->EnableUI();
    // Holds a factor only when it changes. The 72 steps end just short of the turn at one second,
    // so the needle passes 65, 18, -16 and -63 once each, giving 3, 2, 4, 2, 3. The factor is read
    // after a step because the start, exactly 90, would read x4.
    std::vector<int> bands;
    // Frames of 1/73 s never land the needle on a boundary, which would read x4.
    for (int frame = 0; frame < 72; frame++) {
        world->Step(1.0 / 73);
        int factor = screen.CurrentFactor();
        if (bands.empty() || bands.back() != factor) bands.push_back(factor);
    }
    EXPECT_EQ(bands, (std::vector<int>{3, 2, 4, 2, 3}));
}

struct PayoutCase {
    const char* what;
    int reward;
    bool multiply;
    float needle;  // where multiply is tapped
    // The changes of Money in landing order; empty when the reward is 0.
    std::vector<int> payments;
};

class PayoutTest : public WinScreenTest, public ::testing::WithParamInterface<PayoutCase> {};

// Each of the first five coins pays the total divided by 6, rounded down, and the last pays the
// rest. For 100 at x2 the total is 200: five times 33 makes 165, and the sixth brings 35. For 7 at
// x4 it is 28: five times 4, then 8.
TEST_P(PayoutTest, FiveRoundedDownSixthsThenTheExactTotal) {
    const PayoutCase& c = GetParam();
    RewardScreen& screen = Open(true, c.reward);
    if (c.multiply) {
        MultiplyAt(screen, c.needle);
        EXPECT_TRUE(screen.Paying()) << "the multiplier pays at once";
        EXPECT_FALSE(video->OnShow()) << "no video stands in front of it";
    } else {
        screen.cont->Click();
    }
    std::vector<int> payments = PaymentsUntil(UISTATE::MENU);
    EXPECT_EQ(payments, c.payments) << c.what;
    int total = 0;
    for (int p : payments) total += p;
    EXPECT_EQ(gm->Money(), 1000 + total);
    // Holds for the zero reward as well, where the payment list is empty but the coins still fly.
    EXPECT_EQ(Played(SFX::COIN), 6) << "six coins fly whatever the reward";
    EXPECT_FALSE(Shown(ui->win));
    EXPECT_FALSE(Shown(ui->raycast));
}

INSTANTIATE_TEST_SUITE_P(
    Routes, PayoutTest,
    ::testing::Values(PayoutCase{"continue", 100, false, 0, {16, 16, 16, 16, 16, 20}},
                      PayoutCase{"multiply on an x3 edge", 100, true, 80, {50, 50, 50, 50, 50, 50}},
                      PayoutCase{"multiply on an x2 slope", 100, true, -30, {33, 33, 33, 33, 33, 35}},
                      PayoutCase{"multiply in the x4 middle", 7, true, 0, {4, 4, 4, 4, 4, 8}},
                      PayoutCase{"nothing to pay", 0, false, 0, {}}));

TEST_F(WinScreenTest, TheCoinsLandOneByOneAndEachGivesFeedback) {
    RewardScreen& screen = Open(true, 120);
    screen.cont->Click();
    EXPECT_EQ(events->Take(), std::vector<std::string>{"analytics button_click button_name=continue_normal"});
    EXPECT_EQ(haptics->TakeLines().size(), 1u) << "the tap";
    // Coins land 0.1 s apart from 0.6 s on. The checks at 0.55, 0.65 and 1.15 s fall midway
    // between landings, so a frame of rounding cannot change them. Each coin is worth 120 / 6 =
    // 20.
    StepFor(0.55);
    EXPECT_EQ(gm->Money(), 1000) << "the first coin lands 0.6 s after the tap";
    StepFor(0.1);
    EXPECT_EQ(gm->Money(), 1020);
    StepFor(0.5);
    EXPECT_EQ(gm->Money(), 1120) << "the sixth lands 1.1 s after the tap";
    // The tap's own haptic was taken above, so these six belong to the coins.
    EXPECT_EQ(haptics->TakeLines().size(), 6u);
    EXPECT_NE(ui->uiTopPanel->money->text.find(SuffixFormat::FormatWithSuffix(1120)), std::string::npos);
    for (auto& coin : screen.getCoin) EXPECT_FALSE(coin->Owner().ActiveSelf());
}

TEST_F(WinScreenTest, MultiplyStopsTheNeedleAndReportsItself) {
    RewardScreen& screen = Open(true, 100);
    MultiplyAt(screen, 80);
    const std::vector<std::string> sent = events->Take();
    // Must stop the test here, since front() on an empty vector is undefined. Only the first event
    // is fixed; others may follow it.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "analytics button_click button_name=multiply");
    // Ten frames would carry a swinging needle some 30 degrees, far beyond the tolerance.
    Steps(10);
    EXPECT_NEAR(SignedZ(screen), 80, 1e-3) << "the needle stays where it was stopped";
    EXPECT_EQ(screen.rewardMultiplier->text, RewardScreen::ClaimText(300)) << "the label keeps its x3";
}

TEST_F(WinScreenTest, MultiplyIsOfferedWhateverTheVideoState) {
    RewardScreen& screen = Open(true, 100);
    video->SetMode(engine::LocalRewardedVideo::MODE::NOT_READY);
    Steps(1);
    EXPECT_TRUE(screen.watchAds->interactable);
    MultiplyAt(screen, 80);
    EXPECT_EQ(PaymentsUntil(UISTATE::MENU), (std::vector<int>{50, 50, 50, 50, 50, 50}));
}

// The second tap comes while the first payout is still running. A further payment of the base 100
// would show up as larger or additional entries beside the six 50s.
TEST_F(WinScreenTest, AContinueAfterMultiplyPaysNothingMore) {
    RewardScreen& screen = Open(true, 100);
    MultiplyAt(screen, 80);
    screen.cont->Click();
    EXPECT_EQ(PaymentsUntil(UISTATE::MENU), (std::vector<int>{50, 50, 50, 50, 50, 50}));
}

struct ReportCase {
    bool won;
    std::vector<std::string> events;
    SFX sound;
};

class OpeningReportTest : public WinScreenTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(OpeningReportTest, ReportsTheLevelPlaysItsSoundAndOffersTheReward) {
    gm->SetLevel(7);
    gm->SetTimer(12.5f);
    ASSERT_TRUE(gm->levelController.Alive());
    gm->levelController->maxSpawn = 4;
    gm->SetTempKill(3);  // a quarter still standing
    gm->SetTempMoney(226);
    // Clears what the set-up recorded. The test then calls Enter directly, because Open would
    // throw away the very events and sound it compares.
    TakeRecords();
    Enter(GetParam().won ? UISTATE::WIN : UISTATE::LOSE);
    EXPECT_EQ(events->Take(), GetParam().events);
    // Comparing the whole list also proves that no second sound plays on opening.
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{SoundName(GetParam().sound)});
    RewardScreen& screen = GetParam().won ? static_cast<RewardScreen&>(*ui->uiWin) : *ui->uiLose;
    EXPECT_EQ(screen.reward->text, "Claim 226 <sprite=19>");
    EXPECT_TRUE(screen.watchAds->interactable);
    EXPECT_TRUE(Shown(screen.rewardMultiplier->Owner()));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OpeningReportTest,
    ::testing::Values(ReportCase{true,
                                 {"second level_finish level=7 timer=12.5 result=win progress=100%", "flush",
                                  "analytics level_end level=7"},
                                 SFX::WIN},
                      ReportCase{false,
                                 {"second level_finish level=7 timer=12.5 result=lose progress=0.25%", "flush",
                                  "analytics level_fail level=7"},
                                 SFX::LOSE}));

TEST_F(WinScreenTest, TheLostScreenPaysItsConsolationTheSameWay) {
    RewardScreen& screen = Open(false, 60);
    screen.cont->Click();
    EXPECT_EQ(events->Take(), std::vector<std::string>{"analytics button_click button_name=continue_normal"});
    EXPECT_EQ(PaymentsUntil(UISTATE::MENU), (std::vector<int>{10, 10, 10, 10, 10, 10}));
    EXPECT_FALSE(Shown(ui->lose));
}

// ---- layout ----

class RewardLayoutTest : public ScreenTestWorld, public ::testing::WithParamInterface<engine::Screen> {
protected:
    // Starts the game at the screen size of the case, so the layout is built for it.
    void SetUp() override { Start(GetParam()); }
};

TEST_P(RewardLayoutTest, BothButtonsOfEveryRewardScreenAreOnScreenAndReachable) {
    const std::pair<UISTATE, RewardScreen*> screens[] = {
        {UISTATE::WIN, ui->uiWin.Get()}, {UISTATE::LOSE, ui->uiLose.Get()}, {UISTATE::RESULT, ui->uiResult.Get()}};
    for (auto& [state, screen] : screens) {
        // Each follows its round, whose HUD has taken the menu away.
        Enter(state == UISTATE::RESULT ? UISTATE::INGAME_HORDE : UISTATE::INGAME);
        Enter(state);
        // Names the screen in a failure, as one test body loops over three.
        SCOPED_TRACE(screen->Owner().name);
        ExpectPressable({&screen->watchAds->Owner(), &screen->cont->Owner()});
        EXPECT_EQ(Unreachable(ui->uiTopPanel->settings->Owner()), "") << "the top bar stays clear for the coins";
    }
}

// Multiply and the doubled base claim pay at once, so no word or icon on them may
// promise a video first.
TEST_F(WinScreenTest, NoRewardScreenPromisesAVideo) {
    auto mentionsVideo = [](std::string text) {
        // Lower case makes "Video" and "VIDEO" match too. The parameter is unsigned char because
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // text.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text.find("video") != std::string::npos;
    };
    for (const engine::Ref<engine::GameObject>* screen : {&ui->win, &ui->lose, &ui->result, &ui->baseUpgrade}) {
        engine::GameObject& root = *screen->Lock();
        SCOPED_TRACE(root.name);
        for (const engine::Image* image : root.GetComponentsInChildren<engine::Image>(true))
            EXPECT_FALSE(mentionsVideo(image->sprite)) << image->Owner().name << " shows " << image->sprite;
        for (const engine::Label* label : root.GetComponentsInChildren<engine::Label>(true))
            EXPECT_FALSE(mentionsVideo(label->text)) << label->Owner().name << " reads " << label->text;
    }
}

// Two portrait sizes of the same 9:16 shape at different resolutions, and one landscape.
INSTANTIATE_TEST_SUITE_P(Screens, RewardLayoutTest,
                         ::testing::Values(engine::Screen{1080, 1920}, engine::Screen{720, 1280},
                                           engine::Screen{1920, 1080}));

}  // namespace
}  // namespace game
