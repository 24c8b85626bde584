/*
 * Tests zombie spawning from the pure tables up to whole rounds. The SpawnRules cases pin quotas,
 * health, pace and template bounds by level or time. The fixture tests then load a level, start a
 * counted or horde round, let game time run and inspect the clones listed by the stage. Load sets
 * the quota and caps, so tests that override them do so after it. Spawning involves random rolls,
 * so several tests repeat a step many times and check limits instead of exact outcomes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/RoundWorld.h"
#include "game/combat/SpawnRules.h"

namespace game::test {
namespace {

// ---- The tables ----

struct MaxSpawnCase {
    int stage, level, expected;
};

TEST(SpawnRulesTest, MaxSpawnFollowsTheStageThenTheEndlessFormula) {
    // The rows fit 15 + 2 x level in stage 1, 20 + 2 x level in stages 2 and 4, and 47 + 1.5 x
    // level in stage 3, so level 36 gives 101. Past level 160 the stage no longer matters: 350
    // plus 15 for each full 50 levels, held at 500. Level 659 has 9 full steps and gives 485;
    // level 660 has 10 and gives 500.
    const MaxSpawnCase cases[] = {
        {1, 1, 17},    {1, 14, 43},   {2, 16, 52},   {2, 34, 88},   {3, 36, 101},  {3, 64, 143},
        {4, 66, 152},  {4, 159, 338}, {1, 161, 350}, {2, 210, 365}, {4, 610, 485}, {1, 659, 485},
        {1, 660, 500}, {3, 999, 500}, {7, 20, 25},  // a stage the table does not know keeps the template's
    };
    for (const MaxSpawnCase& c : cases)
        EXPECT_EQ(SpawnRules::MaxSpawn(c.stage, c.level, 25), c.expected)
            << "stage " << c.stage << " level " << c.level;
}

TEST(SpawnRulesTest, BossLevelsHaveOneZombie) {
    for (int level : {15, 35, 65, 160, 200, 240, 400}) {
        EXPECT_TRUE(SpawnRules::IsBossLevel(level)) << level;
        EXPECT_EQ(SpawnRules::MaxSpawn(GameManager::StageForLevel(level), level, 25), 1) << level;
    }
    // 40, 80 and 120 are multiples of forty but lie below 160, where the forty-level rhythm of 200
    // and 240 begins. 180 and 220 fall between two bosses.
    for (int level : {1, 14, 16, 40, 80, 120, 159, 161, 180, 220})
        EXPECT_FALSE(SpawnRules::IsBossLevel(level)) << level;
}

TEST(SpawnRulesTest, BossHealthByLevel) {
    // Health stops rising at level 160; the later boss levels reuse its 12500.
    const std::pair<int, float> cases[] = {{15, 2500},   {35, 5000},   {65, 7500},
                                           {160, 12500}, {200, 12500}, {240, 12500}};
    for (auto [level, health] : cases) EXPECT_FLOAT_EQ(SpawnRules::BossHealth(level), health) << level;
}

TEST(SpawnRulesTest, MiniBossCapRisesEveryTwentyLevelsUpToNine) {
    // The pairs sit on both sides of each step and fit (level + 10) / 20 in whole numbers: 29
    // gives 39 / 20 = 1 and 30 gives 40 / 20 = 2. Level 170 gives 9, where the cap stays.
    const std::pair<int, int> cases[] = {{1, 0},  {9, 0},  {10, 1},  {29, 1},  {30, 2},
                                         {49, 2}, {50, 3}, {169, 8}, {170, 9}, {1000, 9}};
    for (auto [level, cap] : cases) EXPECT_EQ(SpawnRules::MaxSpawnBoss(level), cap) << level;
}

TEST(SpawnRulesTest, CountedPaceDoublesAtMost) {
    // The factor grows by 0.03 a level from 1 at level 1: level 34 gives 1 + 33 x 0.03 = 1.99, and
    // 1.8 x 1.99 = 3.582. Level 36 would give 2.05, so it is cut to 2 and the speed to 3.6.
    const SpawnRules::Pace at34 = SpawnRules::CountedPace(34);
    EXPECT_NEAR(at34.speed, 3.582f, 1e-4f);
    EXPECT_NEAR(at34.animatorFactor, 1.99f, 1e-5f);
    EXPECT_FALSE(at34.capped);
    const SpawnRules::Pace at36 = SpawnRules::CountedPace(36);
    EXPECT_FLOAT_EQ(at36.speed, 3.6f);
    EXPECT_TRUE(at36.capped);
    EXPECT_FLOAT_EQ(SpawnRules::CountedPace(1).speed, 1.8f);
}

TEST(SpawnRulesTest, CountedHealthByLevelWithToughTemplates) {
    struct Case {
        int level, index;
        float health;
    };
    // Templates 5, 6, 7 and 13 have 200 health whatever the level. For the others only the level
    // counts: at level 45 index 2 has 70 while index 13 has 200.
    const Case cases[] = {{1, 0, 50},    {14, 1, 50},  {16, 3, 60},  {64, 2, 70},    {66, 2, 80},
                          {90, 4, 85},   {110, 8, 90}, {130, 9, 95}, {141, 16, 100}, {400, 16, 100},
                          {45, 13, 200}, {45, 2, 70},  {1, 5, 200},  {1, 6, 200},    {1, 7, 200}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SpawnRules::CountedHealth(c.level, c.index), c.health) << c.level << "/" << c.index;
}

TEST(SpawnRulesTest, HordeHealthRisesWithTimeUpToOneHundredFifty) {
    // Health starts at 50 and gains 5 for each full 35 seconds: 699 s holds 19 steps and gives
    // 145, 700 s holds 20 and gives 150, the ceiling.
    const std::pair<float, float> cases[] = {{0, 50},    {34.9f, 50}, {35, 55},   {70, 60},
                                             {699, 145}, {700, 150},  {5000, 150}};
    for (auto [seconds, health] : cases) EXPECT_FLOAT_EQ(SpawnRules::HordeHealth(seconds), health) << seconds;
}

TEST(SpawnRulesTest, TemplateBoundsWidenWithTheLevel) {
    // Ordinary zombies reach the full bound of 17 by level 55 and free mini-bosses by level 65,
    // while counted mini-bosses are still at 7 there and reach 17 only later.
    const std::vector<std::vector<int>> rows = {
        // level, ordinary, free mini-boss, counted mini-boss
        {1, 2, 2, 1},    {10, 4, 4, 2},   {25, 10, 11, 3}, {35, 13, 12, 4},
        {45, 15, 14, 5}, {55, 17, 16, 6}, {65, 17, 17, 7}, {300, 17, 17, 17},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(SpawnRules::OrdinaryBound(r[0]), r[1]) << r[0];
        EXPECT_EQ(SpawnRules::FreeMiniBossBound(r[0]), r[2]) << r[0];
        EXPECT_EQ(SpawnRules::CountedMiniBossBound(r[0]), r[3]) << r[0];
    }
}

// ---- Stage set-up ----

class SpawnerTest : public RoundWorld {
protected:
    // The test templates are named "Zombie" + index.
    static int TemplateIndex(const Enemy& e) { return std::stoi(e.Owner().name.substr(6)); }
    // Needs a stage with at least one spawner, since front() of an empty list is undefined.
    Spawnner& First() { return *Stage().spawnner.front(); }
    // The stage's list holds references that may have expired; those are skipped, so the result
    // can be shorter than the list. The pointers are borrowed and should be fetched again after
    // more game time has run.
    std::vector<Enemy*> Clones() {
        std::vector<Enemy*> out;
        for (auto& ref : Stage().zombieList)
            if (auto z = ref.Lock()) out.push_back(z->GetComponent<Enemy>());
        return out;
    }
};

TEST_F(SpawnerTest, InitSetsTheRoundUpForTheLevel) {
    struct Case {
        int level, maxSpawn;
        bool boss;
        int maxSpawnBoss;
    };
    // All levels load in the same world, so values left over from the level before would show up.
    // Level 180 keeps the quota of 350, as 20 levels past 160 make no full step of 50, while its
    // mini-boss cap is 190 / 20 = 9.
    for (const Case& c :
         {Case{1, 17, false, 0}, Case{15, 1, true, 1}, Case{16, 52, false, 1}, Case{36, 101, false, 2},
          Case{65, 1, true, 3}, Case{161, 350, false, 8}, Case{180, 350, false, 9}, Case{200, 1, true, 9}}) {
        SCOPED_TRACE(c.level);
        Load(c.level);
        EXPECT_EQ(Stage().maxSpawn, c.maxSpawn);
        EXPECT_EQ(Stage().isBoss, c.boss);
        EXPECT_EQ(Stage().maxSpawnBoss, c.maxSpawnBoss);
    }
}

TEST_F(SpawnerTest, ExtraSpawnersOpenOnlyFromLevel41OffTheFortieth) {
    StageSetup layout;
    layout.spawners = 5;
    Configure(layout);
    // Summed over all ten loads because opening is a roll and one load may open none.
    int opened = 0;
    for (int level : {41, 43, 47, 49, 51, 53, 57, 59, 61, 63}) {
        Load(level);
        for (auto& s : Stage().spawnner) opened += s->canSpawn;
    }
    EXPECT_GT(opened, 0) << "a 35 % roll over ten levels";
    // 40 and 80 are multiples of forty; 39 and 20 lie below level 41. No spawner may open on
    // these, so each is checked singly, without a sum.
    for (int level : {40, 80, 39, 20}) {
        Load(level);
        for (auto& s : Stage().spawnner) EXPECT_FALSE(s->canSpawn) << level;
    }
}

// ---- Counted mode ----

TEST_F(SpawnerTest, CountedRoundClonesExactlyItsQuotaWithTheLevelsHealthAndPace) {
    Load(34);  // stage 2: 88 zombies
    // Overrides the quota after Load has set it, so that the round can use it up within the time
    // below. Any clone beyond the fifth would then show.
    Stage().maxSpawn = 5;
    gm->StartRound();
    Seconds(30);
    const auto clones = Clones();
    ASSERT_EQ(clones.size(), 5u);
    EXPECT_EQ(Stage().currSpawn, 5);
    EXPECT_EQ(gm->totalZombie, 5);
    for (Enemy* e : clones) {
        const int index = TemplateIndex(*e);
        // The same four templates that the health table treats as tough; the other clones get the
        // 60 of level 34.
        const bool tough = index == 5 || index == 6 || index == 7 || index == 13;
        EXPECT_FLOAT_EQ(e->Health(), tough ? 200 : 60) << index;
        EXPECT_FLOAT_EQ(e->maxHealth, e->Health());
        EXPECT_NEAR(e->speed, 3.582f, 1e-4f);
        EXPECT_NEAR(e->anim->speed, 1.99f, 1e-5f);
    }
}

TEST_F(SpawnerTest, PastTwiceThePaceSpeedAndAnimatorAreCapped) {
    Load(36);
    gm->StartRound();
    // Long enough for the first clone, whose uncapped factor at level 36 would be 2.05.
    Seconds(2.5);
    const auto clones = Clones();
    ASSERT_FALSE(clones.empty());
    EXPECT_FLOAT_EQ(clones[0]->speed, 3.6f);
    EXPECT_FLOAT_EQ(clones[0]->anim->speed, 2);
}

TEST_F(SpawnerTest, NothingSpawnsOutsidePlay) {
    Load(1);
    // The level is loaded but no round was started, so passing time alone must not clone anything.
    Seconds(10);
    EXPECT_TRUE(Clones().empty());
    EXPECT_EQ(Stage().currSpawn, 0);
}

TEST_F(SpawnerTest, SpawnRateDecaysFromTheStagesStartToOneSecond) {
    Load(1);
    Spawnner& spawner = First();
    ASSERT_FLOAT_EQ(spawner.spawnRate, 2);
    // The checks fall at 9.5, 10.5, 21 and 51 seconds in all. The rate must hold at 2 before the
    // ten-second mark, have dropped after it, sit at 1 by 21 seconds and go no lower afterwards.
    Seconds(9.5);
    EXPECT_FLOAT_EQ(spawner.spawnRate, 2) << "no round needed, but not before ten seconds";
    Seconds(1);
    EXPECT_GE(spawner.spawnRate, 1.0f);
    EXPECT_LE(spawner.spawnRate, 1.5f);
    Seconds(10.5);
    EXPECT_FLOAT_EQ(spawner.spawnRate, 1.0f);
    Seconds(30);
    EXPECT_FLOAT_EQ(spawner.spawnRate, 1.0f);
}

TEST_F(SpawnerTest, BossLevelClonesOneBossWithTheTableHealthAndNothingElse) {
    // Three spawners with mini-bosses allowed give every other source a chance to clone, so that a
    // count of one means something.
    StageSetup layout;
    layout.spawners = 3;
    layout.canSpawnBoss = true;
    Configure(layout);
    for (auto [level, health] :
         {std::pair{15, 2500.0f}, std::pair{35, 5000.0f}, std::pair{65, 7500.0f}, std::pair{160, 12500.0f}}) {
        SCOPED_TRACE(level);
        Load(level);
        gm->StartRound();
        Seconds(25);
        const auto clones = Clones();
        ASSERT_EQ(clones.size(), 1u);
        EXPECT_FLOAT_EQ(clones[0]->Health(), health);
        EXPECT_FLOAT_EQ(clones[0]->maxHealth, health);
        // rfind with position 0 can match only at the start, so this tests for the prefix "Boss".
        EXPECT_EQ(clones[0]->Owner().name.rfind("Boss", 0), 0u);
        EXPECT_EQ(Stage().totalBoss, 0);
        EXPECT_EQ(Stage().currSpawn, 0);
    }
}

// The mini-boss step, run by hand: each call meets a countdown that has run out.
TEST_F(SpawnerTest, MiniBossRollKeepsRollingAtTheCapWithoutCloning) {
    StageSetup layout;
    layout.canSpawnBoss = true;
    Configure(layout);
    Load(20);              // cap 1, bonus 100
    Stage().maxSpawn = 0;  // only mini-bosses may come
    gm->StartRound();
    // Starts at the cap, so even a lucky roll has no room to clone.
    Stage().currSpawnBoss = Stage().maxSpawnBoss;
    int stayedRunOut = 0;
    for (int i = 0; i < 100; ++i) {
        // Cleared before each call so that each one rolls. Without this a failed roll would set 20
        // seconds and the calls after it would only wait.
        First().bossSpawn = 0;
        First().Spawn();
        // The countdown tells the two outcomes apart: a failed roll restarts it, while a lucky one
        // blocked by the cap leaves it at zero.
        if (First().bossSpawn <= 0)
            stayedRunOut++;
        else
            EXPECT_FLOAT_EQ(First().bossSpawn, 20) << "a failed roll waits the full cooldown";
    }
    EXPECT_GT(stayedRunOut, 0) << "a lucky roll at the cap leaves the countdown run out, to roll again";
    EXPECT_TRUE(Clones().empty());
    EXPECT_EQ(Stage().currSpawnBoss, 1);

    Stage().currSpawnBoss = 0;  // room again: the first lucky roll clones
    // Stops at the first clone, and the limit of 100 keeps a run of bad luck from looping without
    // end.
    for (int i = 0; i < 100 && Clones().empty(); ++i) {
        First().bossSpawn = 0;
        First().Spawn();
    }
    const auto clones = Clones();
    ASSERT_EQ(clones.size(), 1u);
    // A roll that does clone restarts the cooldown too.
    EXPECT_FLOAT_EQ(First().bossSpawn, 20);
    EXPECT_FLOAT_EQ(clones[0]->Health(), 400) << "300 and the bonus of levels 15 to 34";
    EXPECT_FLOAT_EQ(clones[0]->maxHealth, 400);
    EXPECT_EQ(Stage().currSpawn, 0) << "mini-bosses do not count toward the quota";
}

TEST_F(SpawnerTest, CountedMiniBossesStopAtTheCapAndEnlargedZombiesGrow) {
    StageSetup layout;
    layout.canSpawnBoss = true;
    Configure(layout);
    Load(40);  // cap 2, bonus 200
    Stage().maxSpawn = 0;
    gm->StartRound();
    // 300 forced rolls would bring far more than two mini-bosses if the cap of level 40, 50 / 20 =
    // 2, did not hold.
    for (int i = 0; i < 300; ++i) {
        First().bossSpawn = 0;
        First().Spawn();
    }
    const auto clones = Clones();
    ASSERT_EQ(clones.size(), 2u);
    for (Enemy* e : clones) {
        EXPECT_FLOAT_EQ(e->Health(), 500);
        // A mini-boss can be an ordinary zombie template scaled up or a template of its own; the
        // name prefix tells which, and only the first kind changes size.
        const bool enlarged = e->Owner().name.rfind("Zombie", 0) == 0;
        EXPECT_FLOAT_EQ(e->Owner().GetTransform().LocalScale().x, enlarged ? SpawnRules::MINI_BOSS_SCALE : 1);
    }
}

// ---- Free-running mode ----

TEST_F(SpawnerTest, HordeSpawnersRunFreeWithHealthFromTheHordeClock) {
    Load(1);
    gm->StartHordeRound();
    EXPECT_TRUE(First().canSpawn);
    // At a rate of 2 a clone is due about every 2 / 1.2 = 1.67 s, so six seconds leave a margin
    // over the two required.
    Seconds(6);
    auto clones = Clones();
    ASSERT_GE(clones.size(), 2u);
    for (Enemy* e : clones) EXPECT_FLOAT_EQ(e->Health(), 50);
    EXPECT_EQ(Stage().currSpawn, 0) << "no quota in the horde";

    // Jumps the horde clock to where health reaches its ceiling: 50 + 20 x 5 = 150.
    gm->SetHordeTimer(700);
    const size_t before = clones.size();
    Seconds(4);
    clones = Clones();
    ASSERT_GT(clones.size(), before);
    // Only the newest clone, at the back of the list, is sure to have been made after the jump.
    EXPECT_FLOAT_EQ(clones.back()->Health(), 150);
    EXPECT_FLOAT_EQ(clones.back()->speed, content::ZombieParts::Speed(TemplateIndex(*clones.back()), false))
        << "the template's own speed";
}

// The horde's pace is the one a player sees at 60 frames a second, whatever the
// frame rate, and a paused game (time scale 0) piles nothing up.
TEST_F(SpawnerTest, HordePaceFollowsGameTimeAtAnyFrameRate) {
    struct Case {
        const char* name;
        double frameSeconds;
        float timeScale;
    };
    // 60 fps: a clone every spawnRate / 1.2 game seconds; 8 s give the same count at every rate.
    const Case cases[] = {
        {"60 fps", 1.0 / 60, 1}, {"30 fps", 1.0 / 30, 1}, {"120 fps", 1.0 / 120, 1}, {"paused a minute", 1.0 / 60, 0}};
    size_t atSixty = 0;
    for (const Case& c : cases) {
        // Ends the round of the case before, so that each case loads and starts from the same
        // state.
        gm->SetIsGameplay(false);
        Load(1);
        gm->StartHordeRound();
        world.GetTime().timeScale = c.timeScale;
        const double seconds = c.timeScale == 0 ? 60 : 8;
        // Adding 0.5 rounds to the nearest whole step; plain truncation could lose a frame when
        // the division lands just under 480.
        for (int i = 0, n = static_cast<int>(seconds / c.frameSeconds + 0.5); i < n; ++i) world.Step(c.frameSeconds);
        // Restored before the next case, since a scale of 0 would otherwise stay on in the shared
        // world.
        world.GetTime().timeScale = 1;
        const size_t count = Clones().size();
        if (c.timeScale == 0) {
            EXPECT_EQ(count, 0u) << c.name;
            continue;
        }
        // The first running case sets the reference, so the 60 fps row must stay at the top of the
        // table.
        if (atSixty == 0) atSixty = count;
        EXPECT_GE(count, 4u) << c.name;
        // One clone of difference is allowed, because a spawn due close to the eight-second end
        // can fall on either side of it.
        EXPECT_NEAR(static_cast<double>(count), static_cast<double>(atSixty), 1.0) << c.name;
    }
}

TEST_F(SpawnerTest, FreeRunningNormalRoundNeedsAnOpenSpawner) {
    StageSetup layout;
    // Without the quota a normal round depends on canSpawn, which StartRound leaves off here; a
    // horde round turns it on by itself.
    layout.usingMaxSpawn = false;
    Configure(layout);
    Load(1);
    gm->StartRound();
    Seconds(6);
    EXPECT_TRUE(Clones().empty()) << "the spawner was not opened";
    First().canSpawn = true;
    Seconds(6);
    EXPECT_GE(Clones().size(), 2u);
    EXPECT_EQ(Stage().currSpawn, 0);
}

TEST_F(SpawnerTest, FreeRunningMiniBossHasSixHundredHealthAndNoCap) {
    StageSetup layout;
    layout.canSpawnBoss = true;
    Configure(layout);
    Load(5);  // a counted round here would allow none
    gm->StartHordeRound();
    // Must come after StartHordeRound, which opens the spawner.
    First().canSpawn = false;  // mini-bosses only
    for (int i = 0; i < 100; ++i) {
        First().bossSpawn = 0;
        First().Spawn();
    }
    const auto clones = Clones();
    // Two are already more than the counted cap of level 5, which is 15 / 20 = 0.
    ASSERT_GE(clones.size(), 2u);
    for (Enemy* e : clones) {
        EXPECT_FLOAT_EQ(e->Health(), 600);
        EXPECT_FLOAT_EQ(e->maxHealth, 600);
    }
    // The counter still follows each clone, although nothing limits it in this mode.
    EXPECT_EQ(Stage().currSpawnBoss, static_cast<int>(clones.size()));
}

TEST_F(SpawnerTest, AClonedZombieIsListedCountedPlacedAndSparkles) {
    Load(1);
    Enemy& zombie = Clone(3, {5, 0, -20});
    EXPECT_EQ(gm->totalZombie, 1);
    ASSERT_EQ(Stage().zombieList.size(), 1u);
    EXPECT_TRUE(Stage().zombieList[0].Is(&zombie.Owner()));
    // The clone hangs under the stage's own object, while its position is still checked in world
    // space below.
    EXPECT_EQ(zombie.Owner().GetTransform().Parent(), &Stage().Owner());
    EXPECT_LT(engine::Vec3::Distance(zombie.Owner().GetTransform().Position(), {5, 0, -20}), 1e-4f);
    Frames(6);  // effects arrive a few physics steps later
    EXPECT_NE(zombie.Owner().GetTransform().Find("Merge"), nullptr);
}

TEST_F(SpawnerTest, MissingTemplatesAreSkippedWithAWarning) {
    Load(1);
    // Drops lines logged by the set-up and Load, so that only the requests below are counted.
    engine::Log::TakeSince();
    EXPECT_FALSE(Stage().ZombieTemplate(17));
    EXPECT_FALSE(Stage().ZombieTemplate(-1));
    EXPECT_EQ(Stage().CloneZombie(nullptr, {}), nullptr);
    // With the boss list emptied, even a real boss level finds no template.
    Stage().boss.clear();
    EXPECT_FALSE(Stage().BossTemplate(15));
    int warnings = 0;
    for (const auto& line : engine::Log::TakeSince()) warnings += line.level == engine::LogLevel::WARNING;
    // Four requests come back empty but three warnings are expected, so one of them stays silent.
    EXPECT_EQ(warnings, 3);
    EXPECT_EQ(gm->totalZombie, 0);
}

}  // namespace
}  // namespace game::test
