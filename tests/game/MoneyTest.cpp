/*
 * Checks the money rules of the game manager over a table of cases. Each case brings the balance
 * to a start value, makes one earn or spend, then compares the same end value in three places: the
 * manager, the record loaded afresh from the preferences, and the text on the top panel.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>

#include "ScreenTestWorld.h"
#include "game/core/SuffixFormat.h"
#include "game/core/UserData.h"
#include "game/ui/UITopPanel.h"

namespace game {
namespace {

using screens::ScreenTestWorld;

struct MoneyCase {
    const char* name;
    int start;
    bool spend;  // Spend(change) instead of AddMoney(change)
    int64_t change;
    // Read only in spend rows; AddMoney's rows carry true as filler.
    bool taken;  // what Spend answers
    int end;
};

void PrintTo(const MoneyCase& c, std::ostream* out) { *out << c.name; }

class MoneyTest : public ScreenTestWorld, public ::testing::WithParamInterface<MoneyCase> {};

// Every change lands clamped to [0, INT_MAX], on disk and on the top panel at once.
TEST_P(MoneyTest, ChangeIsClampedStoredAndShown) {
    const MoneyCase& c = GetParam();
    // Reaches the start value by adding the difference, whatever balance the set-up left.
    gm->AddMoney(int64_t{c.start} - gm->Money());
    if (c.spend)
        EXPECT_EQ(gm->Spend(c.change), c.taken);
    else
        gm->AddMoney(c.change);
    EXPECT_EQ(gm->Money(), c.end);
    EXPECT_EQ(UserData::Load(world->Prefs()).money, c.end);
    EXPECT_EQ(ui->uiTopPanel->money->text, UITopPanel::COIN_TAG + SuffixFormat::FormatWithSuffix(c.end));
}

// The rows sit on the edges: INT_MAX - 5 plus 10 would pass the top by 5 and ends at INT_MAX, and
// 499 against a price of 500 is refused and stays whole.
INSTANTIATE_TEST_SUITE_P(Changes, MoneyTest,
                         ::testing::Values(MoneyCase{"Earn", 100, false, 250, true, 350},
                                           MoneyCase{"EarnPastTheTopSaturates", INT_MAX - 5, false, 10, true, INT_MAX},
                                           MoneyCase{"HugeEarnSaturates", 7, false, INT64_MAX / 2, true, INT_MAX},
                                           MoneyCase{"LossStopsAtZero", 40, false, -100, true, 0},
                                           MoneyCase{"SpendWhatIsThere", 500, true, 500, true, 0},
                                           MoneyCase{"SpendMoreThanThereTakesNothing", 499, true, 500, false, 499},
                                           MoneyCase{"NegativePriceTakesNothing", 10, true, -5, false, 10},
                                           MoneyCase{"SpendPastIntTakesNothing", INT_MAX, true, int64_t{INT_MAX} + 1,
                                                     false, INT_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
