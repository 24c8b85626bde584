/*
 * Checks the upgrade screen in two layers: the static functions that turn levels into label text,
 * prices and maxima, then the whole screen in a running game. The screen tests set money and
 * levels on gm, open the screen, drive it through its own methods and read back labels, buttons,
 * recorded events and the stored record. A bought level is stored at once but reaches the Temp
 * values only when the screen closes. Changes made on gm while the screen is open need
 * UpdateUpgrade or EnableUI before the labels and buttons are read.
 */
#include "game/board/BoardCamera.h"
#include "game/ui/UIUpgrade.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ScreenTestWorld.h"
#include "engine/core/Log.h"
#include "game/combat/LevelController.h"
#include "game/combat/Player.h"
#include "game/core/GameManager.h"
#include "game/core/SuffixFormat.h"
#include "game/core/UserData.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITopPanel.h"

namespace game {
namespace {

// ---- the numbers behind the labels ----

struct RoundCase {
    float value;
    // How many decimals are kept; 0 rounds to a whole number.
    int digits;
    float expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the same namespace as
// RoundCase. Without it a failing parameter is printed as raw bytes.
void PrintTo(const RoundCase& c, std::ostream* out) { *out << c.value << " to " << c.digits << " digits"; }

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, ExactHalvesGoToTheEvenNeighbourOthersToTheNearest) {
    const RoundCase& c = GetParam();
    // The float comparison allows a few units in the last place, because scaling up and back down
    // need not give exactly the float nearest to 0.12. The half itself must be exact: 0.125 * 100
    // = 12.5, which goes to the even 12 and so to 0.12.
    EXPECT_FLOAT_EQ(UIUpgrade::Round(c.value, c.digits), c.expected) << c.value << " to " << c.digits << " digits";
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTest,
                         ::testing::Values(RoundCase{2.5f, 0, 2}, RoundCase{3.5f, 0, 4}, RoundCase{0.5f, 0, 0},
                                           RoundCase{1.5f, 0, 2}, RoundCase{-2.5f, 0, -2}, RoundCase{-3.5f, 0, -4},
                                           RoundCase{2.4f, 0, 2}, RoundCase{2.6f, 0, 3}, RoundCase{-2.4f, 0, -2},
                                           RoundCase{-2.6f, 0, -3},
                                           // 0.125 and 0.375 are exact in binary, so x100 lands on a true half.
                                           RoundCase{0.125f, 2, 0.12f}, RoundCase{0.375f, 2, 0.38f},
                                           RoundCase{-0.125f, 2, -0.12f}, RoundCase{1.955f, 2, 1.96f},
                                           RoundCase{7, 2, 7}));

// The expected texts follow straight lines. Commanders 0 to 2 have damage 28 + 2 * level and
// bullets 9 + level, so level 11 gives 50 and 20. Commander 3 has damage 2 + 3 * level and bullets
// 48 + 2 * level, so level 16 gives 50 and 80. Reload is 2.05 - 0.05 * level for all four.
struct EffectCase {
    int skin;
    int level;
    std::string damage, reload, bullet;
};

void PrintTo(const EffectCase& c, std::ostream* out) { *out << "commander " << c.skin << " level " << c.level; }

class EffectTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectTest, EachCommanderShowsWhatItsLevelsGive) {
    const EffectCase& c = GetParam();
    EXPECT_EQ(UIUpgrade::DamageEffect(c.skin, c.level), c.damage);
    EXPECT_EQ(UIUpgrade::ReloadEffect(c.level), c.reload);
    EXPECT_EQ(UIUpgrade::BulletEffect(c.skin, c.level), c.bullet);
}

// The flamethrower commander (3) has its own damage and magazine formulas.
INSTANTIATE_TEST_SUITE_P(Cases, EffectTest,
                         ::testing::Values(EffectCase{0, 1, "30", "2S", "10"}, EffectCase{1, 2, "32", "1.95S", "11"},
                                           EffectCase{2, 11, "50", "1.5S", "20"}, EffectCase{0, 21, "70", "1S", "30"},
                                           EffectCase{0, 25, "78", "0.8S", "34"},
                                           EffectCase{0, 26, "80", "0.75S", "35"}, EffectCase{3, 1, "5", "2S", "50"},
                                           EffectCase{3, 16, "50", "1.25S", "80"},
                                           EffectCase{3, 21, "65", "1S", "90"}));

TEST(ReloadLabelTest, EveryReloadLevelReadsInItsShortestDecimalForm) {
    // 25 is the highest reload level MaxLevels gives, so the loop covers each level a player can
    // hold, from "2S" down to "0.8S".
    for (int level = 1; level <= 25; level++) {
        const std::string label = UIUpgrade::ReloadEffect(level);
        ASSERT_EQ(label.back(), 'S') << label;
        const std::string number = label.substr(0, label.size() - 1);
        // The label is parsed back to a number, and the tolerance absorbs the binary error of 0.05
        // * level.
        EXPECT_NEAR(std::stod(number), 2.05 - 0.05 * level, 1e-6) << "level " << level;
        const size_t point = number.find('.');
        // Whole values such as "2" at level 1 and "1" at level 21 have no decimals to judge. Going
        // on with npos would make the subtraction below return the length of the whole number.
        if (point == std::string::npos) continue;
        // For "1.95" the point is at index 1, so 4 - 1 - 1 = 2 decimals.
        EXPECT_LE(number.size() - point - 1, 2u) << number << " has more than two decimals";
        EXPECT_NE(number.back(), '0') << number << " keeps a trailing zero";
    }
}

TEST(UpgradePriceTest, EveryStatCostsFiveHundredALevelOnTopOfFifteenHundred) {
    // The price is 500 * level + 1500 for the level held now, not the one being bought: going from
    // level 1 to 2 costs 2000.
    const std::pair<int, int> cases[] = {{1, 2000}, {2, 2500}, {10, 6500}, {25, 14000}, {26, 14500}};
    for (auto [level, price] : cases) {
        EXPECT_EQ(UIUpgrade::UpgradeDamagePrice(level), price);
        EXPECT_EQ(UIUpgrade::UpgradeReloadPrice(level), price);
        EXPECT_EQ(UIUpgrade::UpgradeBulletPrice(level), price);
    }
    // 500 * INT_MAX does not fit in an int, so the result has to be held at INT_MAX.
    EXPECT_EQ(UIUpgrade::UpgradeDamagePrice(INT_MAX), INT_MAX) << "a hostile level saturates instead of wrapping";
    // The plain formula gives 500 * -100 + 1500 = -48500, and charging a negative price would add
    // coins; the floor is 0.
    EXPECT_EQ(UIUpgrade::UpgradeDamagePrice(-100), 0) << "a broken level never pays the player";
}

TEST(UpgradeMaximaTest, TheFlamethrowerCommanderHasItsOwnMaxima) {
    for (int skin = 0; skin < 3; skin++) {
        // The maxima are levels, not effects: damage level 26 shows "80", while commander 3 stops
        // at level 16 with "50".
        const UIUpgrade::Levels max = UIUpgrade::MaxLevels(skin);
        EXPECT_EQ(max.damage, 26);
        EXPECT_EQ(max.reload, 25);
        EXPECT_EQ(max.bullet, 11);
    }
    const UIUpgrade::Levels vip = UIUpgrade::MaxLevels(3);
    EXPECT_EQ(vip.damage, 16);
    EXPECT_EQ(vip.reload, 25);
    EXPECT_EQ(vip.bullet, 21);
}

// ---- the screen in the running game ----

// The whole scene started as a player starts it, on a fresh data folder, with
// the upgrade screen open.
class UpgradeScreenTest : public screens::ScreenTestWorld {
protected:
    // The base SetUp has to run first, because it provides the gm whose skins are looked at here.
    void SetUp() override {
        ScreenTestWorld::SetUp();
        if (gm->skins.empty()) UseStandInCommanders();
    }
    // Plain commanders of the four types, for a scene that has no commander templates yet.
    void UseStandInCommanders() {
        // The order matters: a commander's position in gm->skins is the skin number used by
        // SkinUsed, MaxLevels and the tests below.
        const PLAYER_TYPE types[] = {PLAYER_TYPE::DEFAULT, PLAYER_TYPE::ION, PLAYER_TYPE::AGENT,
                                     PLAYER_TYPE::FLAMETHROWER};
        for (PLAYER_TYPE type : types) {
            auto commander = std::make_shared<engine::GameObject>("StandInCommander");
            commander->AddComponent<Player>()->playerType = type;
            gm->skins.emplace_back(commander);
            standIns.push_back(commander);
        }
    }
    // Opens the screen from the main menu and clears what start-up recorded.
    void Open() {
        // Enter comes before the three recorders are emptied, so what the way to the screen
        // recorded is dropped too. Whatever a test takes afterwards comes from its own actions.
        Enter(UISTATE::UPGRADE);
        events->Take();
        haptics->TakeLines();
        audio->TakeLines();
    }
    UIUpgrade& Screen() { return *ui->uiUpgrade; }
    using ScreenTestWorld::Shown;
    // Declaring this overload hides the base class's Shown functions, which is why the using line
    // above brings them back. A reference that does not lock counts as not shown.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b.Lock() && b->Owner().ActiveInHierarchy(); }
    // A missing label yields a text that no test expects, so the comparison fails with a readable
    // message instead of dereferencing null.
    static std::string Text(const engine::Ref<engine::Label>& l) { return l.Lock() ? l->text : "<none>"; }
    // Reads the live player in the current level, so it follows previews as well as the equipped
    // commander. With no level or no player it returns -1, which equals none of the types compared
    // here.
    PLAYER_TYPE CommanderOnTower() {
        auto level = gm->levelController.Lock();
        auto player = level ? level->player.Lock() : nullptr;
        return player ? player->playerType : static_cast<PLAYER_TYPE>(-1);
    }
    // Loads a fresh copy from the preferences instead of asking gm, so it shows what was saved and
    // not what is merely held in memory.
    UserData Stored() const { return UserData::Load(world->Prefs()); }

    std::vector<std::shared_ptr<engine::GameObject>> standIns;
};

TEST_F(UpgradeScreenTest, AFreshRecordShowsLevelOneOfTheDefaultCommanderAtTwoThousandEach) {
    // One below the level 1 price of 500 * 1 + 1500 = 2000. Together with the 2000 set further
    // down it pins the limit: having exactly the price is enough.
    gm->SetMoney(1999);
    Open();
    UIUpgrade& s = Screen();
    EXPECT_EQ(Text(s.commanderName), "CAPTAIN");
    for (const auto* label : {&s.dmgLvl1, &s.rldLvl1, &s.bltLvl1}) EXPECT_EQ(Text(*label), "lvl 1");
    EXPECT_EQ(Text(s.dmgEffect), "30");
    EXPECT_EQ(Text(s.rldEffect), "2S");
    EXPECT_EQ(Text(s.bltEffect), "10");
    for (const auto* price : {&s.dmgPrice, &s.rldPrice, &s.bltPrice}) EXPECT_EQ(Text(*price), "<sprite=19>2000");
    // One coin short: every buy button shows, greyed.
    for (const auto* button : {&s.UprDmg, &s.UprRld, &s.UprBlt}) {
        EXPECT_TRUE(Shown(*button));
        EXPECT_FALSE((*button)->interactable);
    }
    EXPECT_TRUE(Shown(s.equipped));
    EXPECT_FALSE(Shown(s.equip));
    for (const auto* marker : {&s.dmgMax, &s.rldMax, &s.bltMax}) EXPECT_FALSE(Shown(*marker));

    gm->SetMoney(2000);
    // UpdateUpgrade works out the buttons again from the money held now, without reopening the
    // screen.
    s.UpdateUpgrade();
    for (const auto* button : {&s.UprDmg, &s.UprRld, &s.UprBlt}) EXPECT_TRUE((*button)->interactable);
}

// The way back is compared with BoardCamera's constants, not with a pose noted before opening, so
// the camera must land on the board view itself and not just near where it started.
TEST_F(UpgradeScreenTest, OpeningSwingsTheCameraToTheTowerAndClosingBringsItBack) {
    Open();
    engine::Transform& camera = gm->cam->Owner().GetTransform();
    Steps(70);  // the one-second tween
    EXPECT_NEAR(camera.Position().x, 9, 1e-3);
    EXPECT_NEAR(camera.Position().y, 15, 1e-3);
    EXPECT_NEAR(camera.Position().z, -12, 1e-3);
    EXPECT_NEAR(camera.EulerAngles().x, 45, 1e-2);

    Screen().Close();
    Steps(70);
    EXPECT_NEAR(camera.Position().x, BoardCamera::POSITION.x, 1e-3);
    EXPECT_NEAR(camera.Position().y, BoardCamera::POSITION.y, 1e-3);
    EXPECT_NEAR(camera.Position().z, BoardCamera::POSITION.z, 1e-3);
    EXPECT_NEAR(camera.EulerAngles().y, BoardCamera::EULER.y, 1e-2);
}

TEST_F(UpgradeScreenTest, BuyingALevelChargesItsPriceAndStoresTheLevelAtOnce) {
    gm->SetMoney(10000);
    Open();
    UIUpgrade& s = Screen();
    s.UpgradeDamage();
    // Level 1 costs 2000, so 10000 becomes 8000; the new label 2500 is the price of leaving level
    // 2.
    EXPECT_EQ(gm->Money(), 8000);
    EXPECT_EQ(gm->UpgradeDamage(), 2);
    EXPECT_EQ(Stored().upgradeDamage, 2);
    EXPECT_EQ(Stored().money, 8000);
    EXPECT_EQ(Text(s.dmgLvl1), "lvl 2");
    EXPECT_EQ(Text(s.dmgEffect), "32");
    EXPECT_EQ(Text(s.dmgPrice), "<sprite=19>2500");
    EXPECT_EQ(Text(ui->uiTopPanel->money), UITopPanel::COIN_TAG + SuffixFormat::FormatWithSuffix(8000));
    // Taking the events, sounds and taps also empties the recorders, so the checks after the next
    // purchases see only those purchases.
    EXPECT_EQ(events->Take(), std::vector<std::string>{"analytics button_click button_name=upgrade_damage"});
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{AudioManager::SBSFX(static_cast<int>(SFX::BUY))});
    EXPECT_EQ(haptics->TakeLines(), std::vector<std::string>{"tap 25"});

    // Each stat has its own level, so both of these still cost the level 1 price: 8000 - 2000 -
    // 2000 = 4000. A shared level would have charged more.
    s.UpgradeReload();
    s.UpgradeBullet();
    EXPECT_EQ(gm->Money(), 4000);
    EXPECT_EQ(Text(s.rldEffect), "1.95S");
    EXPECT_EQ(Text(s.bltEffect), "11");
    EXPECT_EQ(events->Take(), (std::vector<std::string>{"analytics button_click button_name=upgrade_reload",
                                                        "analytics button_click button_name=upgrade_bullet"}));
    EXPECT_EQ(Stored().upgradeReload, 2);
    EXPECT_EQ(Stored().upgradeBullet, 2);
}

// The sound and the tap answer the press itself, whether or not it buys. A real purchase is told
// by the event, the money and the level, and none of these may change here.
TEST_F(UpgradeScreenTest, ARefusedUpgradeOnlyPlaysTheBuySound) {
    gm->SetMoney(1999);
    Open();
    Screen().UpgradeDamage();
    EXPECT_EQ(gm->Money(), 1999);
    EXPECT_EQ(gm->UpgradeDamage(), 1);
    EXPECT_TRUE(events->Take().empty());
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{AudioManager::SBSFX(static_cast<int>(SFX::BUY))});
    EXPECT_EQ(haptics->TakeLines(), std::vector<std::string>{"tap 25"});
}

TEST_F(UpgradeScreenTest, AtItsMaximumAStatShowsTheMarkerAndCannotBeBought) {
    // Each commander keeps its three levels under setters of its own, so the table holds member
    // pointers and one loop body can run all four tracks.
    struct Track {
        int skin;
        void (GameManager::*setDamage)(int);
        void (GameManager::*setReload)(int);
        void (GameManager::*setBullet)(int);
    };
    const Track tracks[] = {
        {0, &GameManager::SetUpgradeDamage, &GameManager::SetUpgradeReload, &GameManager::SetUpgradeBullet},
        {1, &GameManager::SetUpgradeDamageION, &GameManager::SetUpgradeReloadION, &GameManager::SetUpgradeBulletION},
        {2, &GameManager::SetUpgradeDamageAgent, &GameManager::SetUpgradeReloadAgent,
         &GameManager::SetUpgradeBulletAgent},
        {3, &GameManager::SetUpgradeDamageVIP, &GameManager::SetUpgradeReloadVIP, &GameManager::SetUpgradeBulletVIP},
    };
    // Enough that money is never the reason for a refusal: the purchases below cost 34000 for each
    // commander, 136000 in all, which leaves more than any single price.
    gm->SetMoney(1000000);
    Open();
    UIUpgrade& s = Screen();
    for (const Track& t : tracks) {
        SCOPED_TRACE("commander " + std::to_string(t.skin));
        const UIUpgrade::Levels max = UIUpgrade::MaxLevels(t.skin);
        // One below the maximum everything is still for sale.
        (gm->*t.setDamage)(max.damage - 1);
        (gm->*t.setReload)(max.reload - 1);
        (gm->*t.setBullet)(max.bullet - 1);
        gm->SetSkinUsed(t.skin);  // opening shows the equipped commander
        // The setters above went to gm directly, past the open screen. EnableUI selects the
        // equipped commander and redraws, as opening would; without it the screen would stay on
        // the previous commander, and purchases go to the one on show.
        s.EnableUI();
        for (const auto* marker : {&s.dmgMax, &s.rldMax, &s.bltMax}) EXPECT_FALSE(Shown(*marker));
        for (const auto* button : {&s.UprDmg, &s.UprRld, &s.UprBlt}) EXPECT_TRUE((*button)->interactable);

        // One purchase each takes every stat from one below its maximum to exactly the maximum.
        s.UpgradeDamage();
        s.UpgradeReload();
        s.UpgradeBullet();
        const UIUpgrade::Levels now = UIUpgrade::LevelsOf(*gm, t.skin);
        EXPECT_EQ(now.damage, max.damage);
        EXPECT_EQ(now.reload, max.reload);
        EXPECT_EQ(now.bullet, max.bullet);
        for (const auto* marker : {&s.dmgMax, &s.rldMax, &s.bltMax}) EXPECT_TRUE(Shown(*marker));
        for (const auto* button : {&s.UprDmg, &s.UprRld, &s.UprBlt}) {
            // At the maximum the button stays visible and is only greyed, with the marker shown as
            // well.
            EXPECT_TRUE(Shown(*button));
            EXPECT_FALSE((*button)->interactable);
        }
        // The price label is still written at the maximum: 500 * 26 + 1500 = 14500 for commanders
        // 0 to 2, and 500 * 16 + 1500 = 9500 for commander 3.
        EXPECT_EQ(Text(s.dmgPrice), "<sprite=19>" + std::to_string(500 * max.damage + 1500));
        EXPECT_EQ(Text(s.bltPrice), "<sprite=19>" + std::to_string(500 * max.bullet + 1500));

        // The player can still pay, so unchanged money shows that the maximum alone stops the
        // purchase.
        const int money = gm->Money();
        s.UpgradeDamage();
        s.UpgradeReload();
        s.UpgradeBullet();
        EXPECT_EQ(gm->Money(), money);
        EXPECT_EQ(UIUpgrade::LevelsOf(*gm, t.skin).damage, max.damage);
    }
}

TEST_F(UpgradeScreenTest, BrowsingWrapsAroundAndPreviewsEachCommanderOnTheTower) {
    Open();
    UIUpgrade& s = Screen();
    const PLAYER_TYPE onTower[] = {PLAYER_TYPE::DEFAULT, PLAYER_TYPE::ION, PLAYER_TYPE::AGENT,
                                   PLAYER_TYPE::FLAMETHROWER};
    const char* names[] = {"CAPTAIN", "ION", "AGENT", "FLAMETHROWER"};
    for (int step = 1; step <= 4; step++) {
        s.Next();
        // Four steps from commander 0 visit 1, 2, 3 and then 0 again, so the last step covers the
        // wrap forwards.
        const int skin = step % 4;
        EXPECT_EQ(Text(s.commanderName), names[skin]);
        EXPECT_EQ(CommanderOnTower(), onTower[skin]) << "after " << step << " steps";
        // Exactly one of the two buttons shows: equipped for commander 0, which stays the equipped
        // one throughout, and equip for the others.
        EXPECT_EQ(Shown(s.equip), skin != 0);
        EXPECT_EQ(Shown(s.equipped), skin == 0);
    }
    s.Prev();
    EXPECT_EQ(Text(s.commanderName), "FLAMETHROWER") << "back from the first is the last";
    EXPECT_EQ(Text(s.dmgEffect), "5");
    EXPECT_EQ(Text(s.bltEffect), "50");
    EXPECT_EQ(gm->SkinUsed(), 0) << "browsing alone equips nothing";
}

TEST_F(UpgradeScreenTest, EquippingStoresTheCommanderAndClosingKeepsItOnTheTower) {
    // Damage 7 and bullets 4, with reload left at 1, give three different levels, so a stat copied
    // into the wrong Temp value shows after closing.
    gm->SetUpgradeDamageAgent(7);
    gm->SetUpgradeBulletAgent(4);
    Open();
    UIUpgrade& s = Screen();
    // Two steps from commander 0 reach commander 2, the agent.
    s.Next();
    s.Next();
    s.Equip();
    EXPECT_EQ(gm->SkinUsed(), 2);
    EXPECT_EQ(Stored().skinUsed, 2);
    EXPECT_TRUE(Shown(s.equipped));
    EXPECT_FALSE(Shown(s.equip));

    s.Close();
    EXPECT_EQ(gm->TempDmgUpgrade(), 7);
    EXPECT_EQ(gm->TempRldUpgrade(), 1);
    EXPECT_EQ(gm->TempBltUpgrade(), 4);
    EXPECT_EQ(gm->TempDmgMaxUpgrade(), 26);
    EXPECT_EQ(gm->TempBltMaxUpgrade(), 11);
    EXPECT_EQ(CommanderOnTower(), PLAYER_TYPE::AGENT);
    // An assertion that stops the test, because the second visit below has to start from the menu.
    ASSERT_TRUE(StepUntil([this] { return ui->currState == UISTATE::MENU; }));

    // The next visit opens on the equipped commander.
    Open();
    EXPECT_EQ(Text(s.commanderName), "AGENT");
    EXPECT_EQ(Text(s.dmgLvl1), "lvl 7");
}

TEST_F(UpgradeScreenTest, ClosingWithoutEquippingSnapshotsTheEquippedCommanderNotTheBrowsedOne) {
    gm->SetMoney(10000);
    Open();
    UIUpgrade& s = Screen();
    // Going back from commander 0 wraps to 3.
    s.Prev();  // the flamethrower commander, only browsed
    s.UpgradeDamage();
    EXPECT_EQ(gm->UpgradeDamageVIP(), 2) << "the browsed commander's own track";
    EXPECT_EQ(gm->UpgradeDamage(), 1);
    EXPECT_EQ(CommanderOnTower(), PLAYER_TYPE::FLAMETHROWER);
    EXPECT_EQ(gm->TempDmgUpgrade(), 1) << "nothing reaches combat before closing";

    s.Close();
    EXPECT_EQ(gm->SkinUsed(), 0);
    EXPECT_EQ(CommanderOnTower(), PLAYER_TYPE::DEFAULT);
    // Had the snapshot followed the browsed commander, this would be 2 and the maxima below 16 and
    // 21, so the three checks tell the two apart.
    EXPECT_EQ(gm->TempDmgUpgrade(), 1);
    EXPECT_EQ(gm->TempDmgMaxUpgrade(), 26);
    EXPECT_EQ(gm->TempBltMaxUpgrade(), 11);
    EXPECT_TRUE(StepUntil([this] { return ui->currState == UISTATE::MENU; }));
}

TEST_F(UpgradeScreenTest, LevelsBoughtForTheEquippedCommanderReachCombatWhenTheScreenCloses) {
    gm->SetSkinUsed(3);
    // Gives the Temp values a known start from commander 3's own levels, so the 1 checked before
    // closing means that the purchase has not been passed on yet.
    gm->TakeUpgradeSnapshot();
    gm->SetMoney(100000);
    Open();
    UIUpgrade& s = Screen();
    s.UpgradeDamage();
    s.UpgradeBullet();
    s.UpgradeBullet();
    EXPECT_EQ(gm->TempDmgUpgrade(), 1);
    s.Close();
    // One damage purchase takes 1 to 2 and two bullet purchases take 1 to 3. The maxima are those
    // of commander 3, not the 26 and 11 of the others.
    EXPECT_EQ(gm->TempDmgUpgrade(), 2);
    EXPECT_EQ(gm->TempBltUpgrade(), 3);
    EXPECT_EQ(gm->TempDmgMaxUpgrade(), 16);
    EXPECT_EQ(gm->TempRldMaxUpgrade(), 25);
    EXPECT_EQ(gm->TempBltMaxUpgrade(), 21);
}

TEST_F(UpgradeScreenTest, ClosingReturnsToTheMenuItWasOpenedFrom) {
    // Entering the horde menu first is what makes the return target differ from the main menu that
    // the other tests go back to.
    Enter(UISTATE::MENU_HORDE);
    Open();
    Screen().Close();
    EXPECT_TRUE(StepUntil([this] { return ui->currState == UISTATE::MENU_HORDE; }));
    EXPECT_FALSE(Shown(ui->upgrade));
}

TEST_F(UpgradeScreenTest, AnUnknownCommanderInTheRecordOpensOnTheFirstOne) {
    // Valid commanders are 0 to 3. The screen has to fall back to 0 and log a warning that names
    // UIUpgrade.
    gm->SetSkinUsed(9);
    // Drops the lines logged so far, so a warning found below comes from opening the screen.
    engine::Log::TakeSince();
    Open();
    EXPECT_EQ(Text(Screen().commanderName), "CAPTAIN");
    EXPECT_EQ(Text(Screen().dmgEffect), "30");
    bool warned = false;
    for (const engine::LogLine& line : engine::Log::TakeSince())
        warned =
            warned || (line.level == engine::LogLevel::WARNING && line.text.find("UIUpgrade") != std::string::npos);
    EXPECT_TRUE(warned);
}

TEST_F(UpgradeScreenTest, EveryControlIsReachableOnPhonesAndInAWideWindow) {
    for (engine::Screen size : {engine::Screen{1080, 1920}, engine::Screen{720, 1280}, engine::Screen{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // The game is started again for each window size, so the screen and its controls are
        // looked up inside the loop and not kept from one size to the next.
        Start(size);
        gm->SetMoney(100000);
        Open();
        // The equip button is hidden for the commander already equipped, so the screen moves to
        // the next one before its controls are measured.
        Screen().Next();  // shows the equip button
        UIUpgrade& s = Screen();
        std::vector<const engine::GameObject*> controls;
        for (const auto* b : {&s.UprDmg, &s.UprRld, &s.UprBlt, &s.close, &s.next, &s.prev, &s.equip})
            controls.push_back(&(*b)->Owner());
        std::vector<engine::Rect> placed;
        for (const engine::GameObject* control : controls) {
            EXPECT_EQ(Unreachable(*control), "");
            const engine::Rect r = engine::RectTransform::Of(*control)->CanvasRect();
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis, so shared edges pass. Comparing only with the controls placed earlier tests
            // each pair once.
            for (const engine::Rect& other : placed)
                EXPECT_TRUE(r.Max().x <= other.x || other.Max().x <= r.x || r.Max().y <= other.y ||
                            other.Max().y <= r.y)
                    << control->name << " overlaps another control";
            placed.push_back(r);
        }
        // The screen keeps clear of the top panel, whose money must stay in view.
        EXPECT_EQ(Unreachable(ui->uiTopPanel->settings->Owner()), "");
    }
}

}  // namespace
}  // namespace game
