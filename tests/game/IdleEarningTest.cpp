/*
 * Checks the money the base gathers while the player is away, which GameManager works out from
 * three building levels and the idle time in seconds. Tests write these into the record of a fresh
 * GameManager, with no scene, and read the results. The buildings' rates and caps add up; the
 * total is rate times time, held between zero and the cap, and huge values stop at INT_MAX.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "game/core/GameManager.h"

namespace game {
namespace {

struct EarningCase {
    const char* name;
    // Building levels; zero or less means not built and adds nothing.
    int barrack, commando, armory;
    int idleTime;
    bool earning;
    int maxEarning;
    int total;
};

// GoogleTest uses this operator to print a parameter by name in its messages instead of as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const EarningCase& c) { return out << c.name; }

class IdleEarningTest : public ::testing::TestWithParam<EarningCase> {
protected:
    // Writes the record directly, so levels and times that play would not produce can be tested
    // too.
    static void Levels(GameManager& gm, int barrack, int commando, int armory, int idleTime) {
        UserData& d = gm.MutableRecord();
        d.upgradeBarrack = barrack;
        d.upgradeCommando = commando;
        d.upgradeArmory = armory;
        d.idleTime = idleTime;
    }
};

TEST_P(IdleEarningTest, FiguresOfTheBase) {
    const EarningCase& c = GetParam();
    GameManager gm;
    Levels(gm, c.barrack, c.commando, c.armory, c.idleTime);

    // Earning means that a building stands, not that money is waiting: the NothingCollected row is
    // earning with a total of 0.
    EXPECT_EQ(gm.IsIdleEarning(), c.earning);
    EXPECT_EQ(gm.MaxEarning(), c.maxEarning);
    EXPECT_EQ(gm.TotalEarning(), c.total);
}

// The rows give a building 5 per second at level 1, 30 at level 2 and 100 at level 3, with caps of
// 30000, 55000 and 80000. Barrack 2 with commando 1 earns 30 + 5 = 35 per second, so 100 s give
// 3500, and the cap is 55000 + 30000 = 85000. Three buildings at level 3 earn 300 per second and
// reach 240000 after 800 s.
INSTANTIATE_TEST_SUITE_P(
    Levels, IdleEarningTest,
    ::testing::Values(EarningCase{"NoBuilding", 0, 0, 0, 1000, false, 0, 0},
                      EarningCase{"NegativeLevelsAreNotBuilt", -1, -2, -3, 1000, false, 0, 0},
                      EarningCase{"Barrack1Hundred", 1, 0, 0, 100, true, 30000, 500},
                      EarningCase{"Barrack1JustUnderCap", 1, 0, 0, 5999, true, 30000, 29995},
                      EarningCase{"Barrack1AtCap", 1, 0, 0, 6000, true, 30000, 30000},
                      EarningCase{"Barrack1PastCap", 1, 0, 0, 6001, true, 30000, 30000},
                      EarningCase{"CommandoAlone", 0, 1, 0, 100, true, 30000, 500},
                      EarningCase{"ArmoryAlone", 0, 0, 1, 100, true, 30000, 500},
                      EarningCase{"AllThreeAt3UnderCap", 3, 3, 3, 799, true, 240000, 239700},
                      EarningCase{"AllThreeAt3AtCap", 3, 3, 3, 800, true, 240000, 240000},
                      EarningCase{"Barrack2Commando1", 2, 1, 0, 100, true, 85000, 3500},
                      EarningCase{"Barrack2Commando1Capped", 2, 1, 0, 10000, true, 85000, 85000},
                      EarningCase{"HundredDaysAway", 3, 3, 3, 8640000, true, 240000, 240000},
                      EarningCase{"LongestCounter", 3, 3, 3, INT_MAX, true, 240000, 240000},
                      // A clock set back leaves the counter negative; the base then holds nothing, never a debt.
                      EarningCase{"ClockSetBack", 1, 0, 0, -100, true, 30000, 0},
                      EarningCase{"ClockSetBackAllThree", 3, 3, 3, -3600, true, 240000, 0},
                      EarningCase{"NothingCollected", 2, 1, 0, 0, true, 85000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Levels from a hostile save: no overflow, and the figures stay on the right side of zero.
TEST(IdleEarningHostileTest, HugeLevelsSaturate) {
    // At these levels one second already reaches the largest int, while zero or negative time
    // still yields 0, down to INT_MIN.
    const struct { int idleTime, total; } cases[] = {{INT_MAX, INT_MAX}, {1, INT_MAX}, {0, 0}, {-1, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) {
        GameManager gm;
        UserData& d = gm.MutableRecord();
        d.upgradeBarrack = d.upgradeCommando = d.upgradeArmory = INT_MAX;
        d.idleTime = c.idleTime;
        EXPECT_TRUE(gm.IsIdleEarning());
        EXPECT_EQ(gm.MaxEarning(), INT_MAX);
        EXPECT_EQ(gm.TotalEarning(), c.total) << "idle " << c.idleTime;
    }
}

// Above level 3 every level must still add to the income: an upgrade never costs money.
TEST(IdleEarningRateTest, UpgradesNeverLowerTheIncome) {
    // After one idle second the total equals the rate, since the cap is far above one second's
    // income.
    auto ratePerSecond = [](int barrack) {
        GameManager gm;
        gm.MutableRecord().upgradeBarrack = barrack;
        gm.MutableRecord().idleTime = 1;
        return gm.TotalEarning();
    };
    EXPECT_EQ(ratePerSecond(3), 100);
    EXPECT_EQ(ratePerSecond(4), 175);
    // Starts by comparing level 1 with level 0, so the first building must bring something in too.
    for (int level = 1; level <= 10; level++)
        EXPECT_GT(ratePerSecond(level), ratePerSecond(level - 1)) << "level " << level;
}

TEST(IdleEarningRateTest, CapShareGrowsWithEveryLevel) {
    GameManager gm;
    gm.MutableRecord().upgradeArmory = 10;
    // The cap share is 25000 per level plus 5000: level 10 gives 250000 + 5000.
    EXPECT_EQ(gm.MaxEarning(), 255000);
    gm.MutableRecord().upgradeBarrack = 4;
    // Level 4 adds 100000 + 5000 on top of the armory's share, which must stay unchanged.
    EXPECT_EQ(gm.MaxEarning(), 255000 + 105000);
}

}  // namespace
}  // namespace game
