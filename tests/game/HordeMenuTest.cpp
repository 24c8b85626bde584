/*
 * Drives the horde menu in a started game and checks what a player sees of it or sets off with it.
 * Tests write the save through gm, call EnableUI so that the menu rereads it, then inspect widgets
 * or the recorded analytics, haptics and audio. Taking the recorded events empties them, so an
 * exact comparison covers what happened since the last take. A screen change asked for by a button
 * is deferred and needs world steps before currState shows it.
 */
#include "game/ui/UIMenuHorde.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenTestWorld.h"
#include "game/core/SuffixFormat.h"
#include "game/ui/UITopPanel.h"

namespace game {
namespace {

using screens::ScreenTestWorld;

class HordeMenuTest : public ScreenTestWorld {
protected:
    // TakeRecords comes last so that what start-up and the screen change recorded does not end up
    // in a test's exact lists. A failed ASSERT in SetUp keeps the test body from running with a
    // null menu.
    void SetUp() override {
        ScreenTestWorld::SetUp();
        Enter(UISTATE::MENU_HORDE);
        menu = ui->uiMenuHorde.Get();
        ASSERT_NE(menu, nullptr);
        TakeRecords();
    }
    // The bound of 20 attempts turns a board that does not fill up into a failed assertion instead
    // of an endless loop.
    void FillBoard() {
        for (int i = 0; i < 20 && gm->CanSummonCharacter(); i++) gm->SummonCharacter(-1);
        ASSERT_FALSE(gm->CanSummonCharacter());
    }
    UIMenuHorde* menu = nullptr;
};

TEST_F(HordeMenuTest, ANewSaveShowsNoKillsAndTheFirstPrice) {
    EXPECT_EQ(menu->kill->text, "0 kills");
    EXPECT_EQ(menu->price->text, "$" + SuffixFormat::FormatWithSuffix(200));
    EXPECT_TRUE(Shown(ui->mainMenuHorde));
    EXPECT_FALSE(Shown(ui->mainMenu));
    EXPECT_FALSE(ui->menuNormal);
}

TEST_F(HordeMenuTest, TheLabelsFollowTheSave) {
    gm->SetHighestKills(42);
    gm->SetTotalBuy(3);
    menu->EnableUI();
    EXPECT_EQ(menu->kill->text, "42 kills");
    // The price rises by 200 with each purchase: nothing bought gives 200, three bought give (3 +
    // 1) * 200 = 800.
    EXPECT_EQ(menu->price->text, "$" + SuffixFormat::FormatWithSuffix(800));
    EXPECT_EQ(menu->RandomUnlockPrice(), 800);
}

struct RecruitCase {
    // Printed with a failed check, to tell which row of the table broke.
    const char* what;
    bool fullBoard;
    int money;
    bool interactable;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one the fixture already has.
class HordeRecruitTest : public HordeMenuTest, public ::testing::WithParamInterface<RecruitCase> {};

TEST_P(HordeRecruitTest, TheRecruitNeedsRoomAndTheMoney) {
    const RecruitCase& c = GetParam();
    // The summons go straight to gm, not through the paid button. Money is set afterwards, so the
    // case's own amount is what EnableUI sees.
    if (c.fullBoard) FillBoard();
    gm->SetMoney(c.money);
    menu->EnableUI();
    EXPECT_EQ(menu->randomUnlock->interactable, c.interactable) << c.what;
    // The sign depends on room and not on money: with 199 and a free board the button is off, yet
    // the sign stays hidden.
    EXPECT_EQ(Shown(menu->rosterFull), c.fullBoard) << c.what;
}

// Nothing has been bought, so the price is 200, and 200 against 199 tests both sides of the limit.
INSTANTIATE_TEST_SUITE_P(Cases, HordeRecruitTest,
                         ::testing::Values(RecruitCase{"room and money", false, 200, true},
                                           RecruitCase{"one short", false, 199, false},
                                           RecruitCase{"rich but full", true, 100000, false}));

TEST_F(HordeMenuTest, ARecruitIsPaidCountedAndPlaced) {
    gm->SetMoney(1000);
    menu->RandomUnlock();
    EXPECT_EQ(gm->Money(), 800);
    EXPECT_EQ(gm->TotalBuy(), 1);
    EXPECT_EQ(menu->price->text, "$" + SuffixFormat::FormatWithSuffix(400));
    // This take also empties the recorder, which the empty() check at the end relies on.
    EXPECT_EQ(events->Take(), std::vector<std::string>{"analytics button_click button_name=random_unit"});

    // One purchase has raised the price to 400, so 399 is one short. Calling RandomUnlock directly
    // bypasses the button's interactable flag and tests the method's own refusal.
    gm->SetMoney(399);
    menu->RandomUnlock();
    EXPECT_EQ(gm->Money(), 399) << "too little money buys nothing";
    EXPECT_EQ(gm->TotalBuy(), 1);
    EXPECT_TRUE(events->Take().empty());
}

struct BadgeCase {
    const char* what;
    // Current levels of the three upgrades; the cost of the next step is worked out from them.
    int dmg, rld, blt;
    int money;
    bool badge;
};

class HordeBadgeTest : public HordeMenuTest, public ::testing::WithParamInterface<BadgeCase> {};

// Level n costs 500 n + 1500. The badge is set the same whether the menu shows or not.
TEST_P(HordeBadgeTest, TheUpgradeBadgeShowsWhenAnUpgradeIsAffordable) {
    const BadgeCase& c = GetParam();
    gm->SetTempDmgUpgrade(c.dmg);
    gm->SetTempRldUpgrade(c.rld);
    gm->SetTempBltUpgrade(c.blt);
    // With the limits at 25, a level of 9 is still open and can be held back by its cost alone.
    gm->SetTempDmgMaxUpgrade(25);
    gm->SetTempRldMaxUpgrade(25);
    gm->SetTempBltMaxUpgrade(25);
    gm->SetMoney(c.money);
    menu->EnableUI();
    EXPECT_EQ(menu->notifUpgrade->ActiveSelf(), c.badge) << c.what << ", shown menu";
    Enter(UISTATE::MENU);
    // The badge is first set to the wrong value, so the check passes only if EnableUI writes it
    // while the menu is hidden. ActiveSelf ignores hidden parents, which is why it is used here.
    menu->notifUpgrade->SetActive(!c.badge);
    menu->EnableUI();
    EXPECT_EQ(menu->notifUpgrade->ActiveSelf(), c.badge) << c.what << ", hidden menu";
}

// With 2500, reload level 1 costs 500 + 1500 = 2000 and lights the badge, while level 9 costs 4500
// + 1500 = 6000 and does not. Level 25 would cost 14000, so in the last row it is the limit, not
// the money, that keeps the badge off.
INSTANTIATE_TEST_SUITE_P(Upgrades, HordeBadgeTest,
                         ::testing::Values(BadgeCase{"only reload", 9, 1, 9, 2500, true},
                                           BadgeCase{"none", 9, 9, 9, 2500, false},
                                           BadgeCase{"a level at max", 25, 25, 25, 1000000, false}));

TEST_F(HordeMenuTest, TheBaseOpensPastLevelSixteenAndNormalModeAlways) {
    gm->SetLevel(16);
    // Switched off by hand, so the check below proves that EnableUI turns it on again.
    menu->normal->interactable = false;
    menu->EnableUI();
    EXPECT_FALSE(menu->armyBase->interactable);
    EXPECT_TRUE(menu->normal->interactable);
    gm->SetLevel(17);
    menu->EnableUI();
    EXPECT_TRUE(menu->armyBase->interactable);
}

TEST_F(HordeMenuTest, TheMenuLightsTheFieldInHordeColours) {
    // Only entry 4 gets a colour of its own. Reading another index would give black and fail.
    gm->fogColor.assign(5, {0, 0, 0, 1});
    gm->fogColor[4] = {0.3f, 0.1f, 0.12f, 1};
    // Lighting is reset so that the values checked below must come from this EnableUI call.
    world->Services().lighting = {};
    menu->EnableUI();
    const engine::SceneLighting& lighting = world->Services().lighting;
    EXPECT_TRUE(lighting.fogEnabled);
    EXPECT_FLOAT_EQ(lighting.fogColor.r, 0.3f);
    EXPECT_FLOAT_EQ(lighting.fogColor.g, 0.1f);
    EXPECT_FLOAT_EQ(lighting.lightColor.r, 87 / 255.0f);
    EXPECT_FLOAT_EQ(lighting.lightColor.g, 45 / 255.0f);
    EXPECT_FLOAT_EQ(lighting.lightColor.b, 47 / 255.0f);
}

struct NavigationCase {
    const char* buttonName;
    UISTATE state;
    // A pointer to member lets the table name a button before a menu exists; the test applies it
    // to the live menu.
    engine::Ref<engine::Button> UIMenuHorde::*button;
};

class HordeNavigationTest : public HordeMenuTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(HordeNavigationTest, EachButtonReportsItselfAndOpensItsScreen) {
    const NavigationCase& c = GetParam();
    // Level 30 is past the base's limit of 16, so armyBase is usable like the other buttons.
    gm->SetLevel(30);
    menu->EnableUI();
    (menu->*c.button)->Click();
    EXPECT_EQ(ui->currState, UISTATE::MENU_HORDE) << "the change is deferred";
    Steps(2);
    EXPECT_EQ(ui->currState, c.state);
    EXPECT_EQ(events->Take(),
              std::vector<std::string>{std::string("analytics button_click button_name=") + c.buttonName});
    EXPECT_EQ(haptics->TakeLines(), std::vector<std::string>{"tap 25"});
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{SoundName(SFX::ACCEPT)});
}

INSTANTIATE_TEST_SUITE_P(Buttons, HordeNavigationTest,
                         ::testing::Values(NavigationCase{"normal", UISTATE::MENU, &UIMenuHorde::normal},
                                           NavigationCase{"upgrade", UISTATE::UPGRADE, &UIMenuHorde::upgrade},
                                           NavigationCase{"army_base", UISTATE::BASE, &UIMenuHorde::armyBase},
                                           NavigationCase{"buy_troop", UISTATE::BUY_TROOP, &UIMenuHorde::buyTroop},
                                           NavigationCase{"shop", UISTATE::SHOP, &UIMenuHorde::shop}));

TEST_F(HordeMenuTest, TheBuyTroopButtonClearsItsBadge) {
    menu->notifSelectTroop->SetActive(true);
    menu->BuyTroop();
    EXPECT_FALSE(menu->notifSelectTroop->ActiveSelf());
}

TEST_F(HordeMenuTest, PlayStartsTheMusicAndTheHordeRound) {
    menu->play->Click();
    // Vectors compare by position, so the order counts too: horde_start has to be reported before
    // the button click.
    EXPECT_EQ(events->Take(),
              (std::vector<std::string>{"analytics horde_start", "analytics button_click button_name=play_horde"}));
    EXPECT_EQ(audio->TakeLines(), (std::vector<std::string>{SoundName(SFX::ACCEPT), "MUSIC START"}));
    Steps(2);
    EXPECT_EQ(ui->currState, UISTATE::INGAME_HORDE);
    EXPECT_TRUE(Shown(ui->gameplayHorde));
    EXPECT_FALSE(Shown(ui->mainMenuHorde));
}

class HordeLayoutTest : public HordeMenuTest, public ::testing::WithParamInterface<engine::Screen> {
protected:
    // Replaces the inherited SetUp instead of calling it, because the world has to be started with
    // the parameter's screen size.
    void SetUp() override {
        Start(GetParam());
        Enter(UISTATE::MENU_HORDE);
        menu = ui->uiMenuHorde.Get();
    }
};

TEST_P(HordeLayoutTest, EveryControlIsOnScreenApartAndReachable) {
    gm->SetLevel(30);
    menu->EnableUI();
    // The settings button belongs to the top panel but shares the screen with this menu, so it is
    // checked for overlap as well.
    ExpectPressable({&menu->play->Owner(), &menu->randomUnlock->Owner(), &menu->normal->Owner(),
                     &menu->upgrade->Owner(), &menu->armyBase->Owner(), &menu->buyTroop->Owner(), &menu->shop->Owner(),
                     &ui->uiTopPanel->settings->Owner()});
}

INSTANTIATE_TEST_SUITE_P(Screens, HordeLayoutTest,
                         ::testing::Values(engine::Screen{1080, 1920}, engine::Screen{720, 1280},
                                           engine::Screen{1920, 1080}));

}  // namespace
}  // namespace game
