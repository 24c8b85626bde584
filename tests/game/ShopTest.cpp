/*
 * Checks the shop's daily reward first as plain rules and then on the running screen. Table-driven
 * cases pass fixed times to the static CanClaim and CountdownText, with no world needed. The
 * fixture tests open the shop, tap the reward button and move the clock, then compare the game
 * manager, the labels, the badges and the saved UserData with each other. The badges and the claim
 * state are refreshed by a ticker that runs with the frames, so these tests step past a tick
 * before reading them. The last suite repeats the screen start at several sizes.
 */
#include "game/ui/UIShop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ScreenTestWorld.h"
#include "game/core/DateStamp.h"
#include "game/core/UserData.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UITopPanel.h"

namespace game {
namespace {

// Searches depth first, testing a node before its children, so the first match in child order wins
// and the root itself can match. A null root gives null, which lets a caller pass the result of a
// failed lock.
engine::GameObject* FindDeep(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (const auto& child : root->GetTransform().Children())
        if (auto* found = FindDeep(child.get(), name)) return found;
    return nullptr;
}

using screens::ScreenTestWorld;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// ---- the rules ----

struct ClaimCase {
    const char* what;
    bool claimed;
    // Time from the claim to now; a negative span puts the claim in the future. Ignored when
    // claimed is false.
    milliseconds sinceClaim;
    bool canClaim;
};

class CanClaimTest : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(CanClaimTest, TheRewardIsWithheldOnlyWhileLessThanTheCooldownHasPassed) {
    const ClaimCase& c = GetParam();
    // A fixed moment, 490560 hours after the default Instant, keeps the cases independent of the
    // real clock and leaves room to subtract 900 hours.
    const engine::Instant now = engine::Instant{} + hours(24 * 365 * 56);
    const auto last = c.claimed ? std::optional<engine::Instant>(now - c.sinceClaim) : std::nullopt;
    EXPECT_EQ(UIShop::CanClaim(last, now, UIShop::CLAIM_COOLDOWN_HOURS), c.canClaim) << c.what;
}

// The limit is inclusive: 24 h less 1 ms is refused and 24 h exactly is granted. The last row puts
// the claim an hour after now, so the elapsed time is negative and still below the cooldown.
INSTANTIATE_TEST_SUITE_P(Shop, CanClaimTest,
                         ::testing::Values(ClaimCase{"never claimed", false, {}, true},
                                           ClaimCase{"just claimed", true, seconds(1), false},
                                           ClaimCase{"a moment short", true, hours(24) - milliseconds(1), false},
                                           ClaimCase{"exactly a day", true, hours(24), true},
                                           ClaimCase{"long ago", true, hours(900), true},
                                           ClaimCase{"a clock set before the claim", true, -hours(1), false}));

struct CountdownCase {
    milliseconds span;
    std::string text;
};

class CountdownTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownTest, TheCountdownShowsHoursMinutesAndSecondsOnly) {
    EXPECT_EQ(UIShop::CountdownText(GetParam().span), GetParam().text);
}

// Fractions are cut, not rounded: 23:59:59.5 reads 23:59:59 and 999 ms reads zero. Hours wrap at
// 24, so 26 h reads 02, and a negative span is held at zero.
INSTANTIATE_TEST_SUITE_P(
    Shop, CountdownTest,
    ::testing::Values(CountdownCase{hours(24) - milliseconds(500), "23:59:59"}, CountdownCase{seconds(5), "00:00:05"},
                      CountdownCase{milliseconds(999), "00:00:00"},
                      CountdownCase{hours(26) + minutes(1) + seconds(2), "02:01:02"},  // the day is dropped
                      CountdownCase{hours(10) + minutes(59) + seconds(59), "10:59:59"},
                      CountdownCase{-seconds(30), "00:00:00"}));

// ---- the screen in the running game ----

class ShopTest : public ScreenTestWorld {
protected:
    UIShop& Shop() { return *ui->uiShop; }
    void Open() {
        Enter(UISTATE::SHOP);
        TakeRecords();
    }
    // Runs past the next tick of the UI manager's once-a-second reward ticker.
    void Tick() { StepFor(1.1); }
    // Looks at the label's parent, and through the whole hierarchy, so this is true only while the
    // shop itself is open.
    bool CountdownShown() { return Shop().nextReward->Owner().GetTransform().Parent()->ActiveInHierarchy(); }
    // The badges as set, whether or not their screens are open.
    bool BadgesLit() { return Shop().notifLogin->ActiveSelf() && ui->uiMenu->notifDaily->ActiveSelf(); }
    // Not the opposite of BadgesLit: with one badge on and one off both return false, so either
    // expectation catches badges that disagree.
    bool BadgesOut() { return !Shop().notifLogin->ActiveSelf() && !ui->uiMenu->notifDaily->ActiveSelf(); }
    engine::Button& Reward() { return *Shop().buyCurrencies[0]; }
};

TEST_F(ShopTest, ANewGameCanClaimAtOnce) {
    // Ticks before the shop is opened, which shows that the reward state is kept up to date while
    // the screen is closed.
    Tick();
    EXPECT_TRUE(Shop().canClaimReward);
    EXPECT_TRUE(BadgesLit());
    Open();
    EXPECT_EQ(Shop().price->text, "FREE");
    EXPECT_FALSE(CountdownShown());
    EXPECT_TRUE(Shown(Shop().notifLogin));
}

TEST_F(ShopTest, AClaimPaysOnceStoresTheTimeAndStartsTheCountdown) {
    Open();
    const int money = gm->Money();
    Reward().Click();
    // Read straight after the click with no frame stepped between, so it stands for the moment of
    // the claim.
    const engine::Instant claimedAt = world->Now();
    EXPECT_EQ(gm->Money(), money + UIShop::DAILY_REWARD);
    EXPECT_EQ(ui->uiTopPanel->money->text, "<sprite=19> 10.2K");
    // To the second, as the save keeps it.
    const UserData stored = UserData::Load(world->Prefs());
    EXPECT_EQ(stored.lastClaimTime, DateStamp::ClaimText(claimedAt));
    EXPECT_EQ(stored.money, money + UIShop::DAILY_REWARD);
    // The fraction is dropped: a claim at 12:00:00.7 is remembered as 12:00:00.
    EXPECT_EQ(gm->LastClaimTime(), std::chrono::floor<seconds>(claimedAt));
    EXPECT_TRUE(CountdownShown());
    EXPECT_EQ(Shop().price->text, "CLAIMED");
    const std::string countdown = Shop().nextReward->text;
    // The remembered claim is up to a second early, so slightly less than 24 h remains: 24 h less
    // 0.3 s reads 23:59:59. The second value allows for the clock moving on before the label is
    // written.
    EXPECT_TRUE(countdown == "23:59:59" || countdown == "23:59:58") << countdown;

    Reward().Click();
    EXPECT_EQ(gm->Money(), money + UIShop::DAILY_REWARD) << "a second tap pays nothing";
    // Both taps play the accept sound, even the one that pays nothing.
    EXPECT_EQ(audio->TakeLines(), (std::vector<std::string>{SoundName(SFX::ACCEPT), SoundName(SFX::ACCEPT)}));
    Tick();
    EXPECT_TRUE(BadgesOut());
}

TEST_F(ShopTest, TheRewardComesBackADayLaterAndTheStateOutlivesARestart) {
    Open();
    Reward().Click();
    world->Quit();
    Start({1080, 1920});
    Tick();
    EXPECT_FALSE(Shop().canClaimReward) << "the claim time is read from the save";
    EXPECT_TRUE(BadgesOut());

    // Shifting the clock runs no frames, so the tick after it is what lets the game notice that
    // the day has passed.
    world->Clock().Shift(hours(24));
    Tick();
    EXPECT_TRUE(Shop().canClaimReward);
    EXPECT_TRUE(BadgesLit());
}

// A claim stamped later than now (claimed with the clock ahead, then the clock put right,
// or the clock set back) counts as made now: withheld, the countdown reads a day, and the
// reward comes back a day later on the real clock instead of at that far date.
TEST_F(ShopTest, AClaimLaterThanNowCountsAsNowAndTheRewardComesBackADayLater) {
    // Cut to a whole second because the stored claim text has no fraction and is compared with
    // this value below.
    const engine::Instant start = std::chrono::floor<seconds>(world->Now());
    for (const engine::Instant claim : {start + hours(2), *DateStamp::ParseIso("9999-12-31T12:00:00Z")}) {
        SCOPED_TRACE(DateStamp::ClaimText(claim));
        // Half a second past the whole second makes the labels exact: the claim is stored as
        // start, 23:59:59.5 remains, and that reads 23:59:59. Setting the clock in each round also
        // undoes the 24 hours shifted by the round before.
        world->Clock().Set(start + milliseconds(500), world->GetTime().realtimeSinceStartup);
        gm->SetLastClaimTime(claim);
        // Called directly instead of waiting for the ticker, so no frame time creeps into the
        // expected countdown.
        Shop().UpdateRewardState();
        EXPECT_FALSE(Shop().canClaimReward);
        EXPECT_EQ(Shop().nextReward->text, "23:59:59");
        EXPECT_EQ(UserData::Load(world->Prefs()).lastClaimTime, DateStamp::ClaimText(start)) << "stored as now";
        world->Clock().Shift(hours(23));
        Shop().UpdateRewardState();
        EXPECT_FALSE(Shop().canClaimReward);
        EXPECT_EQ(Shop().nextReward->text, "00:59:59");
        // Now 24 h and half a second after the stored claim, just over the cooldown.
        world->Clock().Shift(hours(1));
        Shop().UpdateRewardState();
        EXPECT_TRUE(Shop().canClaimReward);
    }
}

TEST_F(ShopTest, CloseReturnsToTheMenuUnderneath) {
    // Entered first so that closing the shop has a screen beneath it to return to.
    Enter(UISTATE::MENU_HORDE);
    Open();
    Shop().close->Click();
    ASSERT_TRUE(StepUntil([this] { return ui->currState == UISTATE::MENU_HORDE; }));
    EXPECT_FALSE(Shown(ui->shop));
}

class ShopLayoutTest : public ShopTest, public ::testing::WithParamInterface<engine::Screen> {
protected:
    // Replaces the inherited set-up so that the world starts at the size given by the parameter.
    void SetUp() override { Start(GetParam()); }
};

TEST_P(ShopLayoutTest, TheRewardCloseAndTopBarAreReachable) {
    Open();
    ExpectPressable({&Reward().Owner(), &Shop().close->Owner(), &ui->uiTopPanel->settings->Owner()});
    // The packs are not on sale: they show, and carry no button that would do nothing.
    for (const char* pack : {"PackPOUCH", "PackCHEST", "PackVAULT"}) {
        engine::GameObject* card = FindDeep(ui->shop.Lock().get(), pack);
        ASSERT_NE(card, nullptr) << pack;
        EXPECT_TRUE(Shown(*card));
        EXPECT_TRUE(card->GetComponentsInChildren<engine::Button>(true).empty()) << pack;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopLayoutTest,
                         ::testing::Values(engine::Screen{1080, 1920}, engine::Screen{720, 1280},
                                           engine::Screen{1920, 1080}));

}  // namespace
}  // namespace game
