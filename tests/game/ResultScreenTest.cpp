/*
 * Opens the result screen with a chosen reward and kill count and checks what it reports, shows,
 * stores and pays. Opening sends the end event with the current play count and only then raises
 * and saves that count. The continue and multiply buttons pay the reward and lead back to the
 * horde menu.
 */
#include "game/ui/UIResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenTestWorld.h"
#include "game/core/UserData.h"

namespace game {
namespace {

using screens::ScreenTestWorld;
using OUTCOME = engine::RewardedVideoProvider::OUTCOME;

class ResultScreenTest : public ScreenTestWorld {
protected:
    // Reward and kills must be set before the state is entered, since opening reads them. Earlier
    // records are dropped in between.
    UIResult& Open(int reward, int kills) {
        gm->SetTempMoney(reward);
        gm->SetTempKill(kills);
        gm->SetMoney(500);
        TakeRecords();
        Enter(UISTATE::RESULT);
        return *ui->uiResult;
    }
    // Reads the store afresh, so a count raised only in memory would not pass.
    int StoredLevelHorde() { return UserData::Load(world->Prefs()).levelHorde; }
};

TEST_F(ResultScreenTest, EachOpeningReportsTheGameBeingEndedThenCountsIt) {
    ASSERT_EQ(gm->LevelHorde(), 1) << "a new save";
    UIResult& screen = Open(90, 7);
    EXPECT_EQ(events->Take(), std::vector<std::string>{"analytics horde_end kills=7 horde_playcount=1"});
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{SoundName(SFX::WIN)});
    EXPECT_EQ(gm->LevelHorde(), 2);
    EXPECT_EQ(StoredLevelHorde(), 2) << "stored the moment it is counted";
    EXPECT_EQ(screen.kills->text, "7 kills");
    EXPECT_EQ(screen.reward->text, "Claim 90 <sprite=19>");

    Open(40, 12);
    EXPECT_EQ(events->Take(), std::vector<std::string>{"analytics horde_end kills=12 horde_playcount=2"});
    EXPECT_EQ(StoredLevelHorde(), 3);
}

TEST_F(ResultScreenTest, TheBestLineCountsThisGameWhetherOrNotItIsStoredYet) {
    gm->SetHighestKills(30);
    EXPECT_EQ(Open(10, 12).best->text, "BEST 30");
    // 45 beats the 30 still on record, so the larger of the two is shown.
    EXPECT_EQ(Open(10, 45).best->text, "BEST 45");
}

TEST_F(ResultScreenTest, ContinueReturnsToTheHordeMenu) {
    UIResult& screen = Open(60, 5);
    TakeRecords();
    screen.cont->Click();
    EXPECT_EQ(events->Take(), std::vector<std::string>{"analytics button_click button_name=continue_horde"});
    ASSERT_TRUE(StepUntil([this] { return ui->currState == UISTATE::MENU_HORDE; }));
    // The 500 from Open plus the reward of 60.
    EXPECT_EQ(gm->Money(), 560);
    EXPECT_FALSE(Shown(ui->result));
    EXPECT_TRUE(Shown(ui->mainMenuHorde));
    EXPECT_FALSE(ui->menuNormal);
}

TEST_F(ResultScreenTest, MultiplyPaysAtOnceAndReturnsToTheHordeMenu) {
    UIResult& screen = Open(60, 5);
    // Fixes the needle at an angle that doubles the reward: 500 + 2 x 60 = 620.
    screen.needle->GetTransform().SetLocalEulerAngles({0, 0, 40});  // x2
    screen.watchAds->Click();
    EXPECT_FALSE(video->OnShow()) << "no video stands in front of the multiplier";
    ASSERT_TRUE(StepUntil([this] { return ui->currState == UISTATE::MENU_HORDE; }));
    EXPECT_EQ(gm->Money(), 620);
    EXPECT_EQ(gm->LevelHorde(), 2) << "counted once, on opening";
}

}  // namespace
}  // namespace game
