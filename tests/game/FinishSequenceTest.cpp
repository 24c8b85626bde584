/*
 * Plays a round to its win and checks what follows: the reward owed, the attribution events, the
 * win screen between 3.4 and 3.6 s, and the level rise between 3.8 and 4.05 s. Win() stops at the
 * moment of the kill, and the tests add up Seconds() from there, so their waits count from the
 * win. Tests with a table replay the sequence on one fixture, and each case begins with its own
 * Load().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "game/RoundWorld.h"
#include "game/core/PendingReward.h"
#include "game/core/UserData.h"

namespace game::test {
namespace {

// A normal round of `level` whose single zombie is killed: the win.
class FinishSequenceTest : public RoundWorld {
protected:
    // Cutting maxSpawn to 1 makes the first kill end the round. ASSERT_FALSE returns from this
    // helper alone: after a failed win the calling test runs on, and its later failures are only
    // consequences.
    void Win(int level, int totalBuy = 0) {
        Load(level);
        QuietSpawners();
        gm->SetTotalBuy(totalBuy);
        gm->StartRound();
        Stage().maxSpawn = 1;
        Events();
        Clone(0).Owner().SendMessage("AddDamage", 1.0e6f);
        ASSERT_FALSE(gm->IsGameplay()) << "the round was not won";
    }
};

// Both bounds are inclusive, because the reward varies within a range.
struct RewardCase {
    int level, totalBuy, low, high;
};

// The bounds follow 200 × (totalBuy + 1), up to a fifth more: totalBuy 4 gives 1000 to 1200. Level
// 30 with totalBuy 2 gives 600 to 720 plus a bonus of 15000. Levels 14 and 29 stand just before a
// multiple of 15 and get no bonus.
TEST_F(FinishSequenceTest, RewardIsARecruitPriceWithABonusEveryFifteenLevels) {
    const RewardCase cases[] = {
        {14, 0, 200, 240},      // 200 × u
        {15, 0, 10200, 10240},  // 10000 on top
        {29, 4, 1000, 1200},
        {30, 2, 15600, 15720},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.level);
        Win(c.level, c.totalBuy);
        EXPECT_GE(gm->TempMoney(), c.low);
        EXPECT_LE(gm->TempMoney(), c.high);
    }
}

// The whole list is compared in order, so an extra event or one left over from the case before
// fails. Level 40 shows that not every tenth level is a milestone.
TEST_F(FinishSequenceTest, LevelEndAndTheMilestoneAreSentAtTheWin) {
    const std::pair<int, std::vector<std::string>> cases[] = {
        {10, {"LEVEL_END", "LEVEL_10_REACHED"}},
        {11, {"LEVEL_END"}},
        {20, {"LEVEL_END", "LEVEL_20_REACHED"}},
        {30, {"LEVEL_END", "LEVEL_30_REACHED"}},
        {50, {"LEVEL_END", "LEVEL_50_REACHED"}},
        {100, {"LEVEL_END", "LEVEL_100_REACHED"}},
        {40, {"LEVEL_END"}},
    };
    for (const auto& [level, events] : cases) {
        SCOPED_TRACE(level);
        Win(level);
        EXPECT_EQ(Attributions(), events);
    }
}

TEST_F(FinishSequenceTest, WinScreenAfterThreeAndAHalfSecondsThenTheLevelRises) {
    Win(15);
    Seconds(3.4);
    EXPECT_NE(ui->currState, UISTATE::WIN);
    Seconds(0.2);
    EXPECT_EQ(ui->currState, UISTATE::WIN);
    EXPECT_EQ(gm->Level(), 15) << "the win screen shows the level just won";
    Seconds(0.2);
    EXPECT_EQ(gm->Level(), 15);
    Seconds(0.25);
    EXPECT_EQ(gm->Level(), 16);

    // Going back to the menu loads the next level's stage.
    auto load = gm->StartTask(gm->LoadLevel(false));
    // The cap of 30 frames lets a load that never ends fail the checks below instead of hanging
    // the run.
    for (int i = 0; i < 30 && load.Running(); ++i) Frames(1);
    EXPECT_EQ(gm->TempLevel(), 2);
    EXPECT_EQ(Stage().maxSpawn, 52);
    EXPECT_FALSE(Stage().isBoss);
}

// The level rise and the reward owed reach the disk in one write; a hand-edited level near
// the int maximum wraps neither the reward nor the level.
TEST_F(FinishSequenceTest, TheLevelRisesWithTheRewardOwedAndNothingWraps) {
    const struct {
        int level;
        int rewardAtLeast, levelAfter;
    } cases[] = {
        {14, 200, 15},
        {2147483640, 2147483647, 2147483641},  // a multiple of 15: the bonus alone is past the range
        {2147483647, 200, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Win(c.level);
        EXPECT_GE(gm->TempMoney(), c.rewardAtLeast);
        Seconds(4.1);
        EXPECT_EQ(gm->Level(), c.levelAfter);
        // A store newly opened on the folder shows what was written, not what the running game
        // holds in memory.
        engine::PreferenceStore disk(world.Prefs().Folder());
        EXPECT_EQ(UserData::Load(disk).level, c.levelAfter);
        EXPECT_EQ(disk.GetInt(PendingReward::KEY, -1), gm->TempMoney()) << "owed with the level";
        PendingReward::Pay(*gm, gm->TempMoney());  // as the coins would
        EXPECT_FALSE(engine::PreferenceStore(world.Prefs().Folder()).HasKey(PendingReward::KEY));
    }
}

// Game time before the screen is 1 + 2.7 = 3.7 s; the 5 paused seconds add nothing.
TEST_F(FinishSequenceTest, TheWaitsRunOnGameTime) {
    Win(3);
    Seconds(1);
    world.GetTime().timeScale = 0;
    Seconds(5);
    EXPECT_NE(ui->currState, UISTATE::WIN) << "a paused game keeps the win screen waiting";
    world.GetTime().timeScale = 1;
    Seconds(2.7);
    EXPECT_EQ(ui->currState, UISTATE::WIN);
    Seconds(0.6);
    EXPECT_EQ(gm->Level(), 4);
}

// Win() is not used here because the button must be switched on between the start of the round and
// the kill.
TEST_F(FinishSequenceTest, TheNukeButtonGoesWithTheWin) {
    Load(1);
    QuietSpawners();
    gm->StartRound();
    Stage().maxSpawn = 1;
    NukeButton().SetActive(true);
    Clone(0).Owner().SendMessage("AddDamage", 1.0e6f);
    EXPECT_FALSE(NukeButton().ActiveSelf());
}

}  // namespace
}  // namespace game::test
