/*
 * Plays rounds to their end by hand and checks what gm decides: when a round starts, is won, is
 * lost and pays, and when the nuke is offered and what it does. Most tests stop the spawners,
 * clone zombies with Field and send them damage, then read the kill count, money and play flag.
 * Values that a round start resets, such as the timers, are set after it unless the reset is what
 * is tested. Screen changes and video rewards arrive on later frames, so Settle or WatchVideo
 * comes before those checks.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "game/RoundWorld.h"
#include "game/combat/RoundRules.h"

namespace game::test {
namespace {

using engine::Vec3;
using MODE = engine::LocalRewardedVideo::MODE;
using OUTCOME = engine::RewardedVideoProvider::OUTCOME;

class RoundTest : public RoundWorld {
protected:
    // Spawners go quiet before the start so no clone of theirs joins the count, and Events drops
    // the start's own log lines so a test sees only what it causes.
    void StartLevel(int level) {
        Load(level);
        QuietSpawners();
        gm->StartRound();
        Events();
    }
    void Hit(Enemy& e, float damage) { e.Owner().SendMessage("AddDamage", damage); }
    // `n` zombies on the field, as if the spawners had cloned them.
    std::vector<Enemy*> Field(int n) {
        std::vector<Enemy*> out;
        for (int i = 0; i < n; ++i) out.push_back(&Clone(i % 2, SPAWN_POINT + Vec3{static_cast<float>(i), 0, 0}));
        return out;
    }
    // Asks the whole hierarchy: the button counts as hidden when a parent panel is off too.
    bool ButtonShown() { return NukeButton().ActiveInHierarchy(); }
    // Past the next 2-second check of the nuke watcher.
    void NextNukeCheck() { Seconds(2.1); }
    void WatchNuke() { gm->StartTask(gm->CheckNuke()); }
    void WatchVideo() {
        // Fails unless a video is on show; the two frames then let the reward reach gm.
        ASSERT_TRUE(Video().Finish(OUTCOME::REWARDED));
        Frames(2);
    }
};

// ---- Starting ----

TEST_F(RoundTest, NormalRoundStartsPlayMovesTheCameraAndHidesThePads) {
    Load(3);
    Events();
    // Leftovers as if from an earlier round, set so that the resets by StartRound show.
    gm->totalZombie = 4;
    gm->SetTimer(12);
    gm->isHorde = true;
    gm->StartRound();
    EXPECT_EQ(Attributions(), std::vector<std::string>{"LEVEL_START"});
    EXPECT_EQ(gm->NukeLevel(), 1);
    EXPECT_TRUE(gm->IsGameplay());
    EXPECT_FALSE(gm->isHorde);
    EXPECT_EQ(gm->totalZombie, 0);
    EXPECT_FLOAT_EQ(gm->Timer(), 0);
    for (auto& tile : Stage().tiles) EXPECT_FALSE(tile->meshRenderer->Owner().ActiveSelf());
    Seconds(0.6);
    engine::Transform& camera = gm->cam->Owner().GetTransform();
    EXPECT_LT(Vec3::Distance(camera.Position(), RoundRules::ROUND_CAMERA_POSITION), 1e-3f);
    EXPECT_LT(Vec3::Distance(camera.EulerAngles(), RoundRules::ROUND_CAMERA_EULER), 1e-2f);
}

TEST_F(RoundTest, HordeRoundOpensEverySpawnerAndSendsNoEvent) {
    StageSetup layout;
    layout.spawners = 3;
    // Must come before Load, because the layout is used when the stage is built.
    Configure(layout);
    Load(3);
    Events();
    // The start must clear both timers but leave the nuke level at 1: horde rounds are not counted
    // towards it.
    gm->SetNukeLevel(1);
    gm->SetNukeTimer(50);
    gm->SetHordeTimer(50);
    gm->StartHordeRound();
    EXPECT_TRUE(Attributions().empty());
    EXPECT_EQ(gm->NukeLevel(), 1);
    EXPECT_FLOAT_EQ(gm->NukeTimer(), 0);
    EXPECT_FLOAT_EQ(gm->HordeTimer(), 0);
    EXPECT_TRUE(gm->isHorde);
    EXPECT_TRUE(gm->IsGameplay());
    for (auto& s : Stage().spawnner) EXPECT_TRUE(s->canSpawn);
    for (auto& tile : Stage().tiles) EXPECT_FALSE(tile->meshRenderer->Owner().ActiveSelf());
}

// ---- Winning ----

TEST_F(RoundTest, CountedRoundIsWonAtTheLastDeathOnceTheQuotaIsCloned) {
    StartLevel(1);
    Stage().maxSpawn = 3;
    auto zombies = Field(3);
    Stage().currSpawn = 3;
    Hit(*zombies[0], 1000);
    Hit(*zombies[1], 1000);
    EXPECT_TRUE(gm->IsGameplay());
    Hit(*zombies[2], 1000);
    EXPECT_FALSE(gm->IsGameplay());
    EXPECT_TRUE(Stage().roundOver);
    // A win runs through the IFinishGame task, which is why other tests read it to tell a win from
    // a loss, as both end play.
    EXPECT_TRUE(gm->IFinishGame.Running());
}

TEST_F(RoundTest, ReachingTheKillTargetWithZombiesLeftDoesNotWin) {
    StartLevel(1);
    Stage().maxSpawn = 2;
    auto zombies = Field(3);  // one of them a mini-boss, say
    Hit(*zombies[0], 1000);
    Hit(*zombies[1], 1000);
    // Two kills meet the target of two, yet one zombie lives, so play goes on until it dies too.
    EXPECT_EQ(gm->TempKill(), 2);
    EXPECT_TRUE(gm->IsGameplay());
    Hit(*zombies[2], 1000);
    EXPECT_FALSE(gm->IsGameplay());
}

TEST_F(RoundTest, AnEmptyFieldBeforeTheQuotaDoesNotWin) {
    StartLevel(1);
    Stage().maxSpawn = 5;
    // One of five is cloned; its death empties the field while four are still to come.
    Stage().currSpawn = 1;
    Hit(*Field(1)[0], 1000);
    EXPECT_TRUE(gm->IsGameplay());
    EXPECT_FALSE(gm->IFinishGame.Running());
}

TEST_F(RoundTest, BossLevelIsWonByKillingTheBoss) {
    // StartLevel would quiet the spawners; here they stay on and no zombie is cloned by hand, so
    // the one living enemy after half a second comes from the round itself.
    Load(15);
    gm->StartRound();
    Seconds(0.5);
    std::vector<Enemy*> boss = Living();
    ASSERT_EQ(boss.size(), 1u);
    // 2499 leaves the boss alive and one more point kills it, so the boss takes 2500 in all.
    Hit(*boss[0], 2499);
    EXPECT_TRUE(gm->IsGameplay());
    Hit(*boss[0], 1);
    EXPECT_FALSE(gm->IsGameplay());
    EXPECT_TRUE(gm->IFinishGame.Running());
}

TEST_F(RoundTest, HordeRoundIsNeverWon) {
    Load(1);
    QuietSpawners();
    gm->StartHordeRound();
    Hit(*Field(1)[0], 1000);
    gm->CheckWin();
    EXPECT_TRUE(gm->IsGameplay());
    EXPECT_FALSE(gm->IFinishGame.Running());
}

TEST_F(RoundTest, AKillAfterALossIsNoWin) {
    StartLevel(1);
    Stage().maxSpawn = 1;
    auto zombies = Field(1);
    gm->Lose();
    Hit(*zombies[0], 1000);  // a bomb that was still in the air
    EXPECT_FALSE(gm->IFinishGame.Running());
    Settle();
    EXPECT_EQ(ui->currState, UISTATE::LOSE);
}

// ---- Losing ----

struct PayCase {
    int level, totalBuy, tempMoney, low, high;
};

TEST(RoundRulesTest, ConsolationPayByLevelAndRecruits) {
    // Off the fifteenth levels the pay is 50 * (totalBuy + 1) * factor and earned money is left
    // out: 3 recruits give 200, or 240 at 1.2. On levels 15, 30 and 45 it is 2500 plus 1250 for
    // each further fifteen levels, plus the money earned, with neither recruits nor factor: 45
    // gives 5000 + 100.
    const PayCase cases[] = {
        {7, 0, 0, 50, 60},      {7, 3, 999, 200, 240},  {14, 10, 0, 550, 660},
        {15, 0, 0, 2500, 2500}, {30, 0, 0, 3750, 3750}, {45, 7, 100, 5100, 5100},
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(RoundRules::ConsolationPay(c.level, c.totalBuy, 1.0f, c.tempMoney), c.low);
        EXPECT_EQ(RoundRules::ConsolationPay(c.level, c.totalBuy, 1.2f, c.tempMoney), c.high);
    }
    // A hostile record saturates instead of wrapping.
    EXPECT_EQ(RoundRules::ConsolationPay(1, 2000000000, 1.2f, 0), std::numeric_limits<int>::max());
}

TEST_F(RoundTest, LossThroughTheFinishZoneStopsEverythingAndPays) {
    StartLevel(7);
    gm->SetTotalBuy(0);
    // Two units short of the zone at speed 10, so it arrives well within the half second.
    Enemy& zombie = Clone(0, FINISH_POINT + Vec3{0, -1, -2});
    zombie.speed = 10;
    Clone(1, FINISH_POINT + Vec3{3, -1, -2.2f}).speed = 10;  // close behind
    Seconds(0.5);
    EXPECT_FALSE(gm->IsGameplay());
    EXPECT_TRUE(Stage().vfxExplode->ActiveSelf());
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(TileAt(i).Owner().ActiveSelf()) << i;
    // With no recruits the base is 50, and a factor between 1.0 and 1.2 allows 50 to 60.
    EXPECT_GE(gm->TempMoney(), 50);
    EXPECT_LE(gm->TempMoney(), 60);
    Settle();
    EXPECT_EQ(ui->currState, UISTATE::LOSE);
}

TEST_F(RoundTest, LossOnAFifteenthLevelAddsItsShareOnce) {
    StartLevel(15);
    gm->SetTempMoney(100);
    gm->Lose();
    // 100 earned plus 2500 for level 15; a second payment would raise it to 5100.
    EXPECT_EQ(gm->TempMoney(), 2600);
    gm->Lose();  // a second zombie in the same step
    EXPECT_EQ(gm->TempMoney(), 2600) << "the round is lost and paid once";
}

TEST_F(RoundTest, HordeLossKeepsTheBestKillCountAndShowsTheResult) {
    for (auto [best, kills, stored] : {std::tuple{100, 120, 120}, std::tuple{150, 120, 150}}) {
        SCOPED_TRACE(best);
        Load(1);
        QuietSpawners();
        gm->SetHighestKills(best);
        gm->StartHordeRound();
        gm->SetTempKill(kills);
        gm->SetTempMoney(kills * 50);
        gm->Lose();
        EXPECT_EQ(gm->HighestKills(), stored);
        EXPECT_EQ(gm->TempMoney(), kills * 50) << "the horde keeps its kill money";
        Settle();
        EXPECT_EQ(ui->currState, UISTATE::RESULT);
        // A new store over the same folder reads what is on disk, so a record kept only in memory
        // would fail here.
        engine::PreferenceStore saved(folder.Path());
        EXPECT_EQ(UserData::Load(saved).highestKills, stored) << "stored at once";
    }
}

// Bullets, flames and a nuke video still under way when a zombie reaches the base kill
// after the result is decided: the result shows and owes the round as it stood.
TEST_F(RoundTest, KillsAfterAHordeIsLostNeitherCountNorPay) {
    for (const bool byNuke : {false, true}) {
        SCOPED_TRACE(byNuke ? "a nuke video ending after the loss" : "shots landing after the loss");
        Load(1);
        QuietSpawners();
        gm->StartHordeRound();
        std::vector<Enemy*> field = Field(3);
        Hit(*field[0], 1e6f);
        // Must come before Lose, since Nuke does nothing outside play; the video is then still on
        // show when the round is lost.
        if (byNuke) gm->Nuke();
        gm->Lose();
        if (byNuke)
            WatchVideo();
        else
            for (Enemy* late : {field[1], field[2]}) Hit(*late, 1e6f);
        // Counting the two late kills would give 3 kills and 150 money.
        EXPECT_EQ(gm->TempKill(), 1);
        EXPECT_EQ(gm->TempMoney(), 50);
        EXPECT_EQ(gm->HighestKills(), 1);
        Settle();
        EXPECT_EQ(ui->currState, UISTATE::RESULT);
        EXPECT_EQ(gm->TempMoney(), 50) << "what the result screen shows and pays";
    }
}

// ---- Nuke ----

struct NukeCase {
    const char* name;
    bool horde;
    // Counts in normal rounds only: a horde with 0 is offered the nuke and one with 9 is not.
    int nukeLevel;
    float nukeTimer;
    int zombies;
    MODE video;
    bool offered;
};

class NukeOfferTest : public RoundTest, public ::testing::WithParamInterface<NukeCase> {};

TEST_P(NukeOfferTest, OfferedOnlyWithAVideoThirtyZombiesAndEnoughPlay) {
    const NukeCase& c = GetParam();
    Load(1);
    QuietSpawners();
    if (c.horde)
        gm->StartHordeRound();
    else
        gm->StartRound();
    // A horde start opens the spawners again; closing them keeps the field at the exact count.
    for (auto& s : Stage().spawnner) s->canSpawn = false;
    // Set after the start, which changes the nuke level in a normal round and zeroes the nuke
    // timer in a horde.
    gm->SetNukeLevel(c.nukeLevel);
    gm->SetNukeTimer(c.nukeTimer);
    Video().SetMode(c.video);
    Field(c.zombies);
    EXPECT_EQ(gm->CanNuke(), c.offered);
    WatchNuke();
    NextNukeCheck();
    EXPECT_EQ(ButtonShown(), c.offered);
}

// Each refused row breaks one condition only; 30 zombies and 45 seconds are themselves enough. The
// 40 seconds stay below 45 even after the 2.1 seconds the check takes.
INSTANTIATE_TEST_SUITE_P(Offers, NukeOfferTest,
                         ::testing::Values(NukeCase{"SecondRound", false, 2, 0, 30, MODE::READY, true},
                                           NukeCase{"FirstRound", false, 1, 0, 30, MODE::READY, false},
                                           NukeCase{"TwentyNineZombies", false, 5, 0, 29, MODE::READY, false},
                                           NukeCase{"NoVideo", false, 5, 0, 40, MODE::NOT_READY, false},
                                           NukeCase{"HordeAfter45s", true, 0, 45, 30, MODE::READY, true},
                                           NukeCase{"HordeBefore45s", true, 9, 40, 30, MODE::READY, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundTest, AShownNukeButtonStaysForTheRoundAndGoesWithIt) {
    StartLevel(1);
    gm->SetNukeLevel(2);
    Stage().maxSpawn = 100;
    auto zombies = Field(30);
    WatchNuke();
    NextNukeCheck();
    ASSERT_TRUE(ButtonShown());
    Hit(*zombies[0], 1000);  // 29 left: no longer offered, but left alone
    NextNukeCheck();
    EXPECT_TRUE(ButtonShown());
    // Ends play without a win or a loss, so the watcher alone must hide the button.
    gm->SetIsGameplay(false);
    NextNukeCheck();
    EXPECT_FALSE(ButtonShown());
}

TEST_F(RoundTest, NukeKillsEveryLivingZombieAndWinsAClearedRound) {
    StartLevel(2);
    gm->SetNukeLevel(3);
    Stage().maxSpawn = 5;
    Stage().currSpawn = 5;
    auto zombies = Field(5);
    Hit(*zombies[0], 1000);  // already dying
    engine::Ref<engine::GameObject> removed(&zombies[1]->Owner());
    // Removed without dying, so no death lowers the count and the next line does it by hand.
    world.Destroy(zombies[1]->Owner());
    gm->totalZombie -= 1;
    Frames(1);
    Events();
    NukeButton().SetActive(true);
    gm->Nuke();
    std::vector<std::string> events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "analytics button_click button_name=nuke");
    WatchVideo();
    // The reward uses up the nuke level; a failed video leaves it.
    EXPECT_EQ(gm->NukeLevel(), 0);
    EXPECT_EQ(gm->TempKill(), 4) << "one by damage, three by the nuke";
    EXPECT_EQ(gm->totalZombie, 0);
    EXPECT_TRUE(Stage().zombieList.empty());
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(zombies[static_cast<size_t>(i)]->IsDead());
    EXPECT_FALSE(gm->IsGameplay()) << "nothing left and everything cloned: won";
    EXPECT_FALSE(ButtonShown());
}

TEST_F(RoundTest, NukeBombFallsThenTheBlastShowsOnTheStage) {
    world.Resources().RegisterPrefab("Prefabs/Test/NukeBomb",
                                     [] { return std::make_shared<engine::GameObject>("Bomb"); });
    gm->nuke = world.Resources().Load("Prefabs/Test/NukeBomb").prefab;
    StartLevel(1);
    gm->SetNukeLevel(2);
    Field(2);
    gm->Nuke();
    WatchVideo();
    engine::GameObject* bomb = world.FindObjectByName("Bomb");
    ASSERT_NE(bomb, nullptr);
    EXPECT_GT(bomb->GetTransform().Position().y, 30);
    EXPECT_FLOAT_EQ(bomb->GetTransform().Position().z, RoundRules::NUKE_DROP.z);
    Seconds(0.5);
    EXPECT_NEAR(bomb->GetTransform().Position().y, 20, 1.5f) << "a linear fall";
    Seconds(0.7);
    EXPECT_EQ(world.FindObjectByName("Bomb"), nullptr);
    Frames(6);
    // The blast hangs under the stage, so it is searched for there and not in the world.
    engine::GameObject* blast = Stage().Owner().GetTransform().Find("Nuke");
    ASSERT_NE(blast, nullptr);
    EXPECT_LT(Vec3::Distance(blast->GetTransform().Position(), RoundRules::NUKE_GROUND), 1e-3f);
    EXPECT_FLOAT_EQ(blast->GetTransform().LocalScale().x, RoundRules::NUKE_EFFECT_SIZE);
    EXPECT_TRUE(gm->IsGameplay()) << "the quota is not met: play goes on";
}

TEST_F(RoundTest, AFailedVideoHidesTheButtonAndChangesNothingElse) {
    StartLevel(1);
    gm->SetNukeLevel(2);
    Field(3);
    NukeButton().SetActive(true);
    Video().SetMode(MODE::FAIL);
    gm->Nuke();
    Frames(2);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(gm->NukeLevel(), 2);
    EXPECT_EQ(gm->totalZombie, 3);
    EXPECT_EQ(gm->TempKill(), 0);
}

TEST_F(RoundTest, NukeOutsidePlayDoesNothing) {
    Load(1);
    Events();
    gm->Nuke();
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(Video().OnShow());
}

TEST_F(RoundTest, HordeNukePaysEveryKillAndDrawsTheFinalCount) {
    Load(1);
    QuietSpawners();
    gm->StartHordeRound();
    Field(4);
    gm->Nuke();
    WatchVideo();
    EXPECT_EQ(gm->TempKill(), 4);
    // 50 for each of the four kills, the same as for kills by damage.
    EXPECT_EQ(gm->TempMoney(), 200);
    EXPECT_EQ(hordeHud->kills->text, "Kills: 4");
    EXPECT_TRUE(gm->IsGameplay()) << "a horde is never won";
}

// ---- The progress share ----

TEST_F(RoundTest, TimerLeftIsTheShareOfTheKillTargetStillToGo) {
    StartLevel(1);
    Stage().maxSpawn = 4;
    EXPECT_FLOAT_EQ(gm->TimerLeft(), 1);
    // The share is 1 - kills / maxSpawn, so one kill of four leaves 0.75 and six leave -0.5; the
    // value is not held at 0.
    gm->SetTempKill(1);
    EXPECT_FLOAT_EQ(gm->TimerLeft(), 0.75f);
    gm->SetTempKill(4);
    EXPECT_FLOAT_EQ(gm->TimerLeft(), 0);
    gm->SetTempKill(6);
    EXPECT_FLOAT_EQ(gm->TimerLeft(), -0.5f) << "mini-bosses may push the kills past the target";
}

}  // namespace
}  // namespace game::test
