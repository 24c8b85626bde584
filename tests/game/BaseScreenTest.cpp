/*
 * Runs the base screen inside the whole game, with the island placed in the world and linked to
 * its three panels. Tests usually set levels, money and the tutorial flag first, then open the
 * screen, act on a panel or button, and compare the labels, the saved record and the logged
 * events, sounds and taps. Opening clears those logs, so later comparisons hold only what the test
 * itself caused. Tests of exact earnings stop the time scale, because payout ticks would otherwise
 * change the idle time under them. The last part checks that the island, its camera and the
 * controls fit together on several screen sizes.
 */
#include "game/board/BoardCamera.h"
#include "game/ui/UIBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenTestWorld.h"
#include "content/base/BaseIsland.h"
#include "content/base/BaseIslandLink.h"
#include "engine/render/Camera.h"
#include "game/core/UserData.h"
#include "game/ui/UIBaseIsland.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenuHorde.h"
#include "game/ui/UITopPanel.h"

namespace game {
namespace {

using screens::ScreenTestWorld;
using OUTCOME = engine::RewardedVideoProvider::OUTCOME;

// The whole game with the island placed, opened on the base screen.
class BaseScreenTest : public ScreenTestWorld {
protected:
    void SetUp() override {
        ScreenTestWorld::SetUp();
        PlaceIsland();
    }
    // The panels and buildings can be used only after the link reports that it is done, hence the
    // wait before the panel count is checked. It also sets `base`, which the other helpers
    // dereference without a check, so it has to run before them.
    void PlaceIsland() {
        engine::GameObject& island = content::BaseIsland::Build(*world);
        auto* link = island.GetComponent<content::BaseIslandLink>();
        ASSERT_NE(link, nullptr);
        ASSERT_TRUE(StepUntil([link] { return link->Linked(); }));
        ASSERT_EQ(ui->uiBaseIsland.size(), 3u);
        base = ui->uiBase.Get();
    }
    // Clears the records after entering, so sounds, taps and events caused by the opening do not
    // show up in a test's exact comparisons.
    void Open() {
        Enter(UISTATE::BASE);
        TakeRecords();
    }
    // As a player past the tutorial: the exits and the claim group are offered.
    void OpenAfterTutorial() {
        gm->SetTutorialBase(false);
        Open();
    }
    // The enum value is the index, so the order of BASE_TYPE has to match the order of
    // ui->uiBaseIsland.
    UIBaseIsland& Panel(BASE_TYPE type) { return *ui->uiBaseIsland[static_cast<int>(type)]; }
    // A button counts as shown when its reference is still alive and its object is active along
    // with its parents. Declaring this overload hides the inherited ones, which the using line
    // below brings back.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b.Lock() && b->Owner().ActiveInHierarchy(); }
    using ScreenTestWorld::Shown;
    // The claim button's parent is the group that is switched on and off, so the parent's state is
    // what gets read.
    bool ClaimGroupShown() const { return base->claim->Owner().GetTransform().Parent()->ActiveInHierarchy(); }
    // Index of the one tutorial panel on show, -1 for none.
    int TutorialOnShow() const {
        // Gives -2 when more than one panel is on show. With panels 1 and 3 visible, `on` goes
        // from -1 to 1 and then to -2, which matches no expected index, so an overlap fails the
        // test.
        int on = -1;
        for (size_t i = 0; i < base->tutorials.size(); i++)
            if (Shown(base->tutorials[i])) on = on == -1 ? static_cast<int>(i) : -2;
        return on;
    }
    // Levels whose models are on show, for `type`.
    std::vector<int> ModelsShown(BASE_TYPE type) {
        // Model i stands for level i + 1, so a building at level 3 should give {3}. A list is
        // returned so that a model left over from an earlier level is noticed as well.
        std::vector<int> shown;
        const auto& models = Panel(type).buildings;
        for (size_t i = 0; i < models.size(); i++)
            if (Shown(models[i])) shown.push_back(static_cast<int>(i) + 1);
        return shown;
    }
    engine::Vec3 CameraPosition() const { return gm->cam->Owner().GetTransform().Position(); }
    // A finger's press and release at a screen pixel, over two frames.
    void TapAt(engine::Vec2 at) {
        using PE = engine::Input::PointerEvent;
        // The pointer is moved to the spot before it is pressed, and the release waits for the
        // next frame so that press and release are handled in separate steps.
        world->GetInput().QueuePointer(PE::MOVE, at);
        world->GetInput().QueuePointer(PE::DOWN, at);
        Steps(1);
        world->GetInput().QueuePointer(PE::UP, at);
        Steps(1);
    }
    // Where the island camera shows the middle of a building.
    engine::Vec2 PlotOnScreen(BASE_TYPE type) const {
        // Aims 1.5 units above the plot's position, at the building's body and not its foot. If
        // the camera cannot project the point, the expectation fails and (0, 0) is returned, so
        // the test goes on without reading an empty optional.
        const engine::Screen screen = world->GetScreen();
        auto at = gm->cam->WorldToScreenPoint(content::BaseIsland::PlotPosition(type) + engine::Vec3{0, 1.5f, 0},
                                              {static_cast<float>(screen.width), static_cast<float>(screen.height)});
        EXPECT_TRUE(at.has_value());
        return at.value_or(engine::Vec2{});
    }

    // Borrowed from the UI manager, which the world keeps; null until PlaceIsland has run.
    UIBase* base = nullptr;
};

// ---- opening and the tutorial ----

TEST_F(BaseScreenTest, AFreshRecordOpensOnTheTutorialWithNoWayOut) {
    // The tutorial flag is left as a new record has it, which is what brings up the tutorial here.
    Open();
    EXPECT_TRUE(Shown(*base->tutorials[0]->GetTransform().Parent())) << "the tutorial group";
    EXPECT_EQ(TutorialOnShow(), 0);
    EXPECT_FALSE(Shown(base->close));
    EXPECT_FALSE(Shown(ui->topPanel));
    EXPECT_FALSE(ClaimGroupShown()) << "nothing to claim without a building";
    EXPECT_TRUE(Shown(Panel(BASE_TYPE::ARMORY).build));
    EXPECT_TRUE(Panel(BASE_TYPE::ARMORY).build->interactable) << "the first armory is free, 200 money is enough";
    EXPECT_FALSE(Shown(Panel(BASE_TYPE::BARRACK).build));
    EXPECT_FALSE(Shown(Panel(BASE_TYPE::COMMANDO).build));
    EXPECT_EQ(CameraPosition(), UIBase::ISLAND_CAMERA_POSITION);
}

TEST_F(BaseScreenTest, TheTutorialRunsFromTheFreeArmoryToTheWayOut) {
    Open();
    base->nextTutor[0]->Click();
    EXPECT_EQ(TutorialOnShow(), 1);

    // Building the armory moves the tutorial from panel 1 to panel 2 by itself; no next button is
    // clicked for this step.
    Panel(BASE_TYPE::ARMORY).build->Click();
    EXPECT_EQ(gm->UpgradeArmory(), 1);
    EXPECT_EQ(gm->Money(), 200) << "the first armory costs nothing";
    EXPECT_EQ(ModelsShown(BASE_TYPE::ARMORY), std::vector<int>{1});
    EXPECT_EQ(TutorialOnShow(), 2);
    EXPECT_FALSE(gm->TutorialBase());
    // Loads a second copy from the preferences, because the value held by `gm` would look right
    // even if nothing had been saved.
    EXPECT_FALSE(UserData::Load(world->Prefs()).tutorialBase) << "stored, not only in memory";
    EXPECT_EQ(events->Take(), std::vector<std::string>{"analytics button_click button_name=build_armory"});
    // The claim group is checked after one more step, which gives the screen a frame to refresh
    // it.
    Steps(1);
    EXPECT_TRUE(ClaimGroupShown()) << "the armory earns, so the panel pointing at the claim has something to show";

    base->nextTutor[1]->Click();
    EXPECT_EQ(TutorialOnShow(), 3);
    EXPECT_FALSE(Shown(base->close)) << "the exits wait for the last panel";
    base->nextTutor[2]->Click();
    EXPECT_EQ(TutorialOnShow(), -1);
    EXPECT_TRUE(Shown(base->close));
    EXPECT_TRUE(Shown(ui->topPanel));
}

TEST_F(BaseScreenTest, NextTutorialPastTheLastPanelStaysInsideTheList) {
    Open();
    const int panels = static_cast<int>(base->tutorials.size());
    // Calls three times more than there are panels. The counter has to stop at the list's size;
    // with four panels, seven calls leave it at 4.
    for (int i = 0; i < panels + 3; i++) base->NextTutorial();
    EXPECT_EQ(base->tutorialCount, panels);
    EXPECT_EQ(TutorialOnShow(), -1);
    EXPECT_TRUE(Shown(base->close));

    // The free armory after the panels were clicked through calls it once more.
    Panel(BASE_TYPE::ARMORY).build->Click();
    EXPECT_EQ(gm->UpgradeArmory(), 1);
    EXPECT_EQ(base->tutorialCount, panels);
    EXPECT_EQ(TutorialOnShow(), -1);
}

TEST_F(BaseScreenTest, OnlyTheBuildPanelOfTheTutorialLetsTheTapThrough) {
    Open();
    const engine::GameObject& armoryBuild = Panel(BASE_TYPE::ARMORY).build->Owner();
    // Unreachable gives an empty string when the object can be pressed and some text when it
    // cannot, so "not empty" here means blocked.
    EXPECT_NE(Unreachable(armoryBuild), "") << "the first panel covers the screen";
    base->nextTutor[0]->Click();
    EXPECT_EQ(Unreachable(armoryBuild), "") << "the panel that asks for the build leaves it free";
}

TEST_F(BaseScreenTest, AfterTheTutorialTheBaseOpensWithItsExits) {
    // A level 1 barrack earns, and without an earning building the claim group would stay hidden.
    gm->SetUpgradeBarrack(1);
    OpenAfterTutorial();
    EXPECT_FALSE(Shown(*base->tutorials[0]->GetTransform().Parent()));
    EXPECT_TRUE(Shown(base->close));
    EXPECT_TRUE(Shown(ui->topPanel));
    EXPECT_TRUE(ClaimGroupShown());
    EXPECT_TRUE(Shown(Panel(BASE_TYPE::COMMANDO).build)) << "the tutorial no longer hides the other plots";
}

TEST_F(BaseScreenTest, CloseReturnsTheCameraAndTheMenu) {
    OpenAfterTutorial();
    base->close->Click();
    // The camera is back as soon as the click returns, with no step in between, while the change
    // to the menu takes frames and is waited for.
    EXPECT_EQ(CameraPosition(), BoardCamera::POSITION);
    ASSERT_TRUE(StepUntil([this] { return ui->currState == UISTATE::MENU; }));
    EXPECT_FALSE(Shown(ui->baseUpgrade));
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{SoundName(SFX::ACCEPT)});
}

// ---- building and upgrading ----

struct PriceCase {
    const char* what;
    BASE_TYPE type;
    int level, money;
    bool build;  // the build button, else the upgrade button
    int levelAfter, moneyAfter;
    std::vector<std::string> events;
};

// Combines the game fixture with a parameter, so each row of the table below runs in a freshly set
// up world.
class PriceTest : public BaseScreenTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PriceTest, ABuyHappensOnlyWhenTheMoneyAndTheLevelAllowIt) {
    const PriceCase& c = GetParam();
    // The flag, level and money are all set before Open, so the screen opens on the state the row
    // describes.
    gm->SetTutorialBase(false);
    switch (c.type) {
        case BASE_TYPE::BARRACK: gm->SetUpgradeBarrack(c.level); break;
        case BASE_TYPE::COMMANDO: gm->SetUpgradeCommando(c.level); break;
        case BASE_TYPE::ARMORY: gm->SetUpgradeArmory(c.level); break;
    }
    gm->SetMoney(c.money);
    Open();
    UIBaseIsland& panel = Panel(c.type);
    // Calls the panel's methods directly instead of clicking. A hidden or disabled button might
    // stop a click, and the refused rows are meant to show that Build and Upgrade themselves turn
    // the purchase down.
    if (c.build)
        panel.Build();
    else
        panel.Upgrade();
    EXPECT_EQ(panel.Level(), c.levelAfter) << c.what;
    EXPECT_EQ(gm->Money(), c.moneyAfter) << c.what;
    EXPECT_EQ(UserData::Load(world->Prefs()).money, c.moneyAfter) << c.what << ": stored";
    EXPECT_EQ(events->Take(), c.events) << c.what;
    // The sound and the tap are expected for refused purchases too; only the event, the money and
    // the level tell the two outcomes apart.
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{SoundName(SFX::BUY)}) << c.what;
    EXPECT_EQ(haptics->TakeLines(), std::vector<std::string>{"tap 25"}) << c.what;
    EXPECT_EQ(ModelsShown(c.type), c.levelAfter > 0 ? std::vector<int>{c.levelAfter} : std::vector<int>{}) << c.what;
}

// The accepted upgrades cost 25000 times the next level: 1 to 2 takes 50000 and 9 to 10 takes
// 250000. Building a barrack or commando costs 30000, and the first armory is free. Rows with the
// exact price must end at 0 money, and rows one short must change nothing and send no event. Level
// 10 is the last, so even 1000000 buys no more.
INSTANTIATE_TEST_SUITE_P(
    Base, PriceTest,
    ::testing::Values(PriceCase{"upgrade with the exact price",
                                BASE_TYPE::BARRACK,
                                1,
                                50000,
                                false,
                                2,
                                0,
                                {"analytics button_click button_name=upgrade_barrack"}},
                      PriceCase{"upgrade one short", BASE_TYPE::BARRACK, 1, 49999, false, 1, 49999, {}},
                      PriceCase{"the last level",
                                BASE_TYPE::COMMANDO,
                                9,
                                250000,
                                false,
                                10,
                                0,
                                {"analytics button_click button_name=upgrade_commando"}},
                      PriceCase{"past the last level", BASE_TYPE::ARMORY, 10, 1000000, false, 10, 1000000, {}},
                      PriceCase{"a build",
                                BASE_TYPE::COMMANDO,
                                0,
                                30000,
                                true,
                                1,
                                0,
                                {"analytics button_click button_name=build_commando"}},
                      PriceCase{"a build one short", BASE_TYPE::BARRACK, 0, 29999, true, 0, 29999, {}},
                      PriceCase{"the free armory",
                                BASE_TYPE::ARMORY,
                                0,
                                0,
                                true,
                                1,
                                0,
                                {"analytics button_click button_name=build_armory"}},
                      PriceCase{
                          "no second build on a standing building", BASE_TYPE::BARRACK, 3, 90000, true, 3, 90000, {}}));

// The level text doubles as the trace label, so a failure names the row it came from.
struct PanelCase {
    BASE_TYPE type;
    int level, money;
    std::string lvlText, price;
    bool upgradeShown, upgradeInteractable, buildShown, buildInteractable, maxShown;
};

class PanelTest : public BaseScreenTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelTest, ThePanelReadsTheLevelPriceAndWhatCanBeBought) {
    const PanelCase& c = GetParam();
    gm->SetTutorialBase(false);
    // The two buildings not under test are put at level 0, so the row's level belongs to one
    // building alone.
    gm->SetUpgradeBarrack(c.type == BASE_TYPE::BARRACK ? c.level : 0);
    gm->SetUpgradeCommando(c.type == BASE_TYPE::COMMANDO ? c.level : 0);
    gm->SetUpgradeArmory(c.type == BASE_TYPE::ARMORY ? c.level : 0);
    gm->SetMoney(c.money);
    Open();
    UIBaseIsland& panel = Panel(c.type);
    SCOPED_TRACE(c.lvlText);
    EXPECT_EQ(panel.lvlText->text, c.lvlText);
    EXPECT_EQ(panel.upgradePrice->text, c.price);
    EXPECT_EQ(Shown(panel.upgrade), c.upgradeShown);
    EXPECT_EQ(panel.upgrade->interactable, c.upgradeInteractable);
    EXPECT_EQ(Shown(panel.build), c.buildShown);
    EXPECT_EQ(panel.build->interactable, c.buildInteractable);
    EXPECT_EQ(Shown(panel.locked), c.level == 0);
    EXPECT_EQ(Shown(panel.maxLvl), c.maxShown);
    // The "not max" part is expected only while the upgrade button is offered, so it is hidden
    // both at level 0 and at the last level.
    EXPECT_EQ(Shown(panel.notMaxLvl), c.upgradeShown && !c.maxShown);
    EXPECT_EQ(panel.tempUpgrade, c.level);
    EXPECT_EQ(ModelsShown(c.type), c.level > 0 ? std::vector<int>{c.level} : std::vector<int>{});
}

// The price text follows 25k times (level + 1), even where nothing can be bought: level 0 reads
// 25k and level 10 reads 275k. The interactable flags are checked on hidden buttons as well. With
// 29999 at level 0 the hidden upgrade is interactable, since 25000 is covered, while the build at
// 30000 is not. At level 10 the upgrade stays disabled whatever the money.
INSTANTIATE_TEST_SUITE_P(
    Base, PanelTest,
    ::testing::Values(PanelCase{BASE_TYPE::BARRACK, 0, 30000, "barrack lvl0", "25k", false, true, true, true, false},
                      PanelCase{BASE_TYPE::COMMANDO, 0, 29999, "commando lvl0", "25k", false, true, true, false, false},
                      PanelCase{BASE_TYPE::ARMORY, 2, 74999, "Armory lvl2", "75k", true, false, false, true, false},
                      PanelCase{BASE_TYPE::BARRACK, 2, 75000, "barrack lvl2", "75k", true, true, false, true, false},
                      PanelCase{BASE_TYPE::ARMORY, 10, 2000000, "Armory lvl10", "275k", true, false, false, true,
                                true}));

// ---- earnings and claims ----

struct FigureCase {
    const char* what;
    int barrack, armory, idleTime;
    std::string earning, earningText;
    float fill;
    bool claimShown;
};

class FigureTest : public BaseScreenTest, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(FigureTest, TheCardShowsTheEarningsAgainstTheCap) {
    const FigureCase& c = GetParam();
    gm->SetTutorialBase(false);
    gm->SetUpgradeBarrack(c.barrack);
    gm->SetUpgradeArmory(c.armory);
    Open();
    world->GetTime().timeScale = 0;  // no payout tick moves the figures meanwhile
    // Set after the screen is open, so the step that follows has to redraw the card from the new
    // idle time.
    gm->SetIdleTime(c.idleTime);
    Steps(1);
    EXPECT_EQ(base->earning->text, c.earning) << c.what;
    EXPECT_EQ(base->earningText->text, c.earningText) << c.what;
    EXPECT_FLOAT_EQ(base->fill->fillAmount, c.fill) << c.what;
    EXPECT_EQ(ClaimGroupShown(), c.claimShown) << c.what;
}

// A level 1 barrack earns 5 per unit of idle time up to 30000: 3000 gives 15000, half the bar, and
// 100000 would give 500000 but is held at 30000. With a level 2 armory added the total rate is 35,
// so 100 gives 3500 of 85000. Without a building the cap is 0, and the bar must be empty and not
// the result of 0 divided by 0. A negative idle time shows 0 but keeps the claim group, because a
// building stands.
INSTANTIATE_TEST_SUITE_P(
    Base, FigureTest,
    ::testing::Values(FigureCase{"no building: an empty bar", 0, 0, 500, "0/0", "<sprite=19> 0", 0, false},
                      FigureCase{"half the cap", 1, 0, 3000, "15K/30K", "<sprite=19> 15K", 0.5f, true},
                      FigureCase{"held at the cap", 1, 0, 100000, "30K/30K", "<sprite=19> 30K", 1, true},
                      FigureCase{"two buildings", 1, 2, 100, "3.5K/85K", "<sprite=19> 3.5K", 3500.0f / 85000, true},
                      FigureCase{"a clock set back", 1, 0, -100, "0/30K", "<sprite=19> 0", 0, true}));

TEST_F(BaseScreenTest, AClaimPaysTheEarningsAndEmptiesThem) {
    gm->SetUpgradeBarrack(1);
    gm->SetMoney(1000);
    OpenAfterTutorial();
    world->GetTime().timeScale = 0;
    // 100 units at 5 each make 500, so the claim takes the money from 1000 to 1500. With time
    // stopped no payout tick can add to it.
    gm->SetIdleTime(100);
    base->claim->Click();
    EXPECT_EQ(gm->Money(), 1500);
    EXPECT_EQ(gm->IdleTime(), 0);
    EXPECT_EQ(UserData::Load(world->Prefs()).idleTime, 0);
    EXPECT_EQ(events->Take(), (std::vector<std::string>{"analytics button_click button_name=claim_base",
                                                        "analytics claim_base coin=500"}));
    EXPECT_EQ(base->earningText->text, "<sprite=19> 0");
    // Read without a step after the click, so the claim itself has to refresh the top panel.
    EXPECT_EQ(ui->uiTopPanel->money->text, "<sprite=19> 1.5K");
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{SoundName(SFX::ACCEPT)});
}

TEST_F(BaseScreenTest, TheDoubledClaimPaysTwiceAtOnce) {
    gm->SetUpgradeBarrack(1);
    gm->SetMoney(1000);
    OpenAfterTutorial();
    world->GetTime().timeScale = 0;
    gm->SetIdleTime(100);
    ASSERT_TRUE(base->claimAds->interactable);
    base->claimAds->Click();
    EXPECT_FALSE(video->OnShow()) << "the doubled claim pays without a video";
    // The same 500 paid twice: 1000 + 2 * 500 = 2000.
    EXPECT_EQ(gm->Money(), 2000);
    EXPECT_EQ(gm->IdleTime(), 0);
    const std::vector<std::string> sent = events->Take();
    ASSERT_FALSE(sent.empty());
    // Only the first and last events are compared, so other events may be sent between the click
    // and the payout.
    EXPECT_EQ(sent.front(), "analytics button_click button_name=claim_base_ads");
    EXPECT_EQ(sent.back(), "analytics rv_claim_base coin=1000");
}

// A clock set back leaves IdleTime negative; a claim then pays nothing and leaves the
// missing time owed, so the clock put right later pays only for time that passed.
TEST_F(BaseScreenTest, AClaimWithTheClockSetBackKeepsTheMissingTimeOwed) {
    gm->SetUpgradeBarrack(1);
    gm->SetMoney(1000);
    OpenAfterTutorial();
    world->GetTime().timeScale = 0;
    // Both buttons go through the same check, with the idle time put back before each click so the
    // second does not depend on the first. The negative value must survive in memory and in the
    // saved record.
    for (engine::Button* button : {base->claim.Get(), base->claimAds.Get()}) {
        SCOPED_TRACE(button == base->claim.Get() ? "claim" : "doubled claim");
        gm->SetIdleTime(-86398);
        button->Click();
        EXPECT_EQ(gm->Money(), 1000);
        EXPECT_EQ(gm->IdleTime(), -86398);
        EXPECT_EQ(UserData::Load(world->Prefs()).idleTime, -86398);
    }
}

// It pays without a video, so the ad state has no say in it.
TEST_F(BaseScreenTest, TheDoubledClaimIsOfferedWhateverTheAdState) {
    gm->SetUpgradeBarrack(1);
    // Set before opening, so the panel is first drawn while no video is ready.
    video->SetMode(engine::LocalRewardedVideo::MODE::NOT_READY);
    OpenAfterTutorial();
    EXPECT_TRUE(base->claimAds->interactable) << "on opening";
    StepFor(2);  // payout ticks refresh the panel
    EXPECT_TRUE(base->claimAds->interactable) << "after a payout";
    video->SetMode(engine::LocalRewardedVideo::MODE::READY);
    Steps(1);
    EXPECT_TRUE(base->claimAds->interactable);
}

// The badges must not wait for the base to be opened: each payout tick judges them.
TEST_F(BaseScreenTest, TheMenusBaseBadgesLightOnAPayoutTickWithTheBaseNeverOpened) {
    gm->SetLevel(17);
    gm->SetUpgradeBarrack(1);  // 5 a tick; the first recruit costs 200
    // 38 units at 5 each are 190, just under the 200 a recruit costs. The badge therefore starts
    // dark, and two more units, making 200, are enough to light it.
    gm->SetIdleTime(38);
    Enter(UISTATE::MENU);
    ASSERT_FALSE(ui->uiMenu->notif->ActiveSelf());
    StepFor(3);
    // Confirms that the ticks brought in enough money before the badges are judged, so a failure
    // below points at the badges and not at the earnings.
    ASSERT_GE(gm->TotalEarning(), 200);
    EXPECT_TRUE(Shown(ui->uiMenu->notif));
    EXPECT_TRUE(ui->uiMenuHorde->notif->ActiveSelf());
}

TEST_F(BaseScreenTest, TheMenusLightTheBaseBadgeOnceTheEarningsPayARecruit) {
    gm->SetUpgradeBarrack(1);
    gm->SetTotalBuy(2);  // the next recruit costs 600
    world->GetTime().timeScale = 0;
    struct Case {
        int level, idleTime;
        bool menu, horde;
    };
    // 120 units earn 600, exactly the price, and that is enough; 119 earn 595 and light nothing,
    // even at level 30. Level 16 against 17 shows that the menu's badge also needs level 17, while
    // the horde menu's badge follows the money alone in these rows.
    for (const Case& c : {Case{17, 120, true, true}, Case{16, 120, false, true}, Case{30, 119, false, false}}) {
        gm->SetLevel(c.level);
        gm->SetIdleTime(c.idleTime);
        // Called directly because time is stopped and no payout tick will come to refresh the
        // badges.
        base->UpdateUI();
        // The horde menu is closed: its badge is judged by its own flag.
        EXPECT_EQ(ui->uiMenu->notif->ActiveSelf(), c.menu) << "level " << c.level << ", " << gm->TotalEarning();
        EXPECT_EQ(ui->uiMenuHorde->notif->ActiveSelf(), c.horde) << "level " << c.level << ", " << gm->TotalEarning();
    }
}

// ---- the island ----

TEST_F(BaseScreenTest, TappingABuildingShowsItsSignForAWhile) {
    gm->SetUpgradeCommando(3);
    OpenAfterTutorial();
    auto* target = content::BaseIsland::Build(*world).GetTransform().Find("Commando")->GetComponent<UIUpgradeBase>();
    ASSERT_NE(target, nullptr);
    // The tap goes through the pointer input at the building's projected pixel, so the camera, the
    // raycast and the building's own handler all take part.
    TapAt(PlotOnScreen(BASE_TYPE::COMMANDO));
    EXPECT_TRUE(Shown(target->canvas));
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{SoundName(SFX::ACCEPT)});
    StepFor(4);
    EXPECT_FALSE(Shown(target->canvas));
}

// The island camera shows each plot in the clear middle of the screen, under
// no control, above its own panel.
class IslandLayoutTest : public BaseScreenTest, public ::testing::WithParamInterface<engine::Screen> {
protected:
    // Starts the world with the row's screen size in place of the inherited SetUp, which takes no
    // size. The barrack at level 1 makes the claim buttons appear, so they can be checked with the
    // rest.
    void SetUp() override {
        Start(GetParam());
        PlaceIsland();
        gm->SetUpgradeBarrack(1);
        OpenAfterTutorial();
    }
};

TEST_P(IslandLayoutTest, EveryControlIsReachableAndEveryBuildingTappable) {
    std::vector<const engine::GameObject*> controls{&base->claim->Owner(), &base->claimAds->Owner(),
                                                    &base->close->Owner(), &ui->uiTopPanel->settings->Owner()};
    for (BASE_TYPE type : {BASE_TYPE::BARRACK, BASE_TYPE::COMMANDO, BASE_TYPE::ARMORY}) {
        UIBaseIsland& panel = Panel(type);
        // Takes whichever of the two buttons the panel offers: upgrade for the barrack at level 1,
        // build for a plot that is still empty.
        controls.push_back(Shown(panel.build) ? &panel.build->Owner() : &panel.upgrade->Owner());
    }
    ExpectPressable(controls);
    const engine::Screen screen = world->GetScreen();
    auto* uiSystem = world->System<engine::UISystem>();
    for (BASE_TYPE type : {BASE_TYPE::BARRACK, BASE_TYPE::COMMANDO, BASE_TYPE::ARMORY}) {
        const engine::Vec2 at = PlotOnScreen(type);
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, static_cast<float>(screen.width));
        // A null result means no control lies over that pixel, so a tap there is left for the
        // building.
        EXPECT_EQ(uiSystem->Raycast(at), nullptr) << "a control covers the building";
        const engine::Rect panel = engine::RectTransform::Of(Panel(type).Owner())->CanvasRect();
        // The panel's centre is in canvas units and the plot's point in pixels, so it is converted
        // before the two are compared. The tolerance is 5% of the width, which is 54 pixels on a
        // screen 1080 wide.
        const engine::Vec2 panelCentre = uiSystem->FindCanvas()->CanvasToScreen(panel.Center());
        EXPECT_NEAR(at.x, panelCentre.x, static_cast<float>(screen.width) * 0.05f) << "the panel stands under its plot";
    }
}

// Two portrait sizes of the same shape and one landscape, so the layout is checked for both scale
// and orientation.
INSTANTIATE_TEST_SUITE_P(Screens, IslandLayoutTest,
                         ::testing::Values(engine::Screen{1080, 1920}, engine::Screen{720, 1280},
                                           engine::Screen{1920, 1080}));

}  // namespace
}  // namespace game
