/*
 * Tests the normal main menu in the whole scene: tutorials, recruiting, stage progress, unlocks,
 * badges, navigation and layout. A test changes the save through gm and calls Refresh, which makes
 * the menu work out its widgets again from level, money, purchases and flags. Some refreshes also
 * write back, since showing a tutorial clears its flag, so the number and order of refreshes
 * matter. Clicks are checked by their effect on the save, by the recorded events and, after some
 * steps, by the screen that opens.
 */
#include "game/ui/UIMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScreenTestWorld.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameManager.h"
#include "game/core/SuffixFormat.h"
#include "game/core/UserData.h"
#include "game/ui/Hint.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenuHorde.h"
#include "game/ui/UITopPanel.h"

namespace game {
namespace {

// The whole scene, started as a player starts it, on a fresh data folder.
class MainMenuTest : public screens::ScreenTestWorld {
protected:
    // Set in the constructor so that the step length is in place before SetUp starts the world.
    MainMenuTest() { frame = 0.25; }
    void SetUp() override { Start({1080, 1920}); }
    // Takes the screen size so that the layout tests can start the same scene on other screens. It
    // hides the inherited Start, hence the qualified call, and fetches the menu after that call
    // because the scene exists only then.
    void Start(engine::Screen screen) {
        ScreenTestWorld::Start(screen);
        menu = ui->uiMenu.Lock().get();
        ASSERT_NE(menu, nullptr);
    }
    // Past the recruit tutorial's one refresh, as a player who has recruited once.
    void Refresh() { menu->EnableUI(); }
    using ScreenTestWorld::Shown;
    // Counts a button as hidden when one of its parents is inactive, and also when the reference
    // is empty. Without the using declaration above, this overload would hide the inherited ones.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b.Lock() && b->Owner().ActiveInHierarchy(); }
    // Adds one for each segment that is shown; lit segments mark the levels reached in the current
    // stage.
    int LitSegments() const {
        int lit = 0;
        for (auto& s : menu->currentStageBar) lit += Shown(s);
        return lit;
    }
    // Each segment sits inside a frame, its parent object. Counting active frames gives the
    // stage's length, whether or not the segment within is lit: at level 16 there are 20 frames
    // and one lit segment.
    int ShownFrames() const {
        int frames = 0;
        for (auto& s : menu->currentStageBar) frames += s->GetTransform().Parent()->ActiveInHierarchy();
        return frames;
    }
    // The ASSERT leaves just this helper; the calling test runs on after a failure, which is still
    // reported.
    void FillBoard() {
        for (int i = 0; i < 20 && gm->CanSummonCharacter(); i++) gm->SummonCharacter(-1);
        ASSERT_FALSE(gm->CanSummonCharacter());
    }

    // A plain pointer into the running scene; it is valid while the world keeps the menu.
    UIMenu* menu = nullptr;
};

// ---- first start and tutorials ----

TEST_F(MainMenuTest, ANewGameOpensOnTheRecruitTutorialForOneRefresh) {
    // No Refresh is needed here, because starting the game has already refreshed the menu once.
    // The tutorial has a recruit button of its own, which takes the place of the usual one.
    EXPECT_TRUE(Shown(menu->tutorial));
    EXPECT_FALSE(Shown(menu->randomUnlock));
    EXPECT_TRUE(Shown(menu->randomUnlockTutorial));
    EXPECT_FALSE(gm->TutorialUpgrade());
    EXPECT_FALSE(UserData::Load(world->Prefs()).tutorialUpgrade);  // stored, not only in memory

    Refresh();
    EXPECT_FALSE(Shown(menu->tutorial));
    EXPECT_TRUE(Shown(menu->randomUnlock));
}

TEST_F(MainMenuTest, TheMergeTutorialTakesTheUiAwayOnceAtTheStart) {
    // Two purchases at level 2 together with two troops on the board bring up the merge lesson.
    gm->SetTotalBuy(2);
    gm->SetLevel(2);
    ASSERT_TRUE(gm->SummonCharacter(0));  // two equal troops: the merge it asks for can be made
    ASSERT_TRUE(gm->SummonCharacter(0));
    Refresh();
    EXPECT_TRUE(Shown(menu->tutorialMerge));
    // With the raycaster off, the UI takes no taps, which leaves the troops on the board as the
    // thing to touch. The flag is already cleared at this point, so the lesson does not come back.
    EXPECT_FALSE(ui->graphicRaycaster->Enabled());
    EXPECT_FALSE(gm->TutorialMerge());

    ui->graphicRaycaster->SetEnabled(true);  // what the first merge does
    Refresh();
    EXPECT_FALSE(Shown(menu->tutorialMerge));
    EXPECT_TRUE(ui->graphicRaycaster->Enabled());
}

TEST_F(MainMenuTest, PastLevelTwoTheMergeTutorialIsSkippedForGood) {
    gm->SetTotalBuy(3);
    gm->SetLevel(3);
    Refresh();
    EXPECT_FALSE(Shown(menu->tutorialMerge));
    EXPECT_TRUE(ui->graphicRaycaster->Enabled());
    // The flag is cleared although the lesson was not shown, so it cannot appear later.
    EXPECT_FALSE(gm->TutorialMerge());
}

TEST_F(MainMenuTest, AtLevelTwoWithoutTroopsThePendingMergeLessonShowsTheRecruitTutorial) {
    gm->SetLevel(2);
    Refresh();
    EXPECT_TRUE(Shown(menu->tutorial));
    // The flag is the one thing changed between the two refreshes, so it alone decides whether the
    // recruit card shows.
    gm->SetTutorialMerge(false);
    Refresh();
    EXPECT_FALSE(Shown(menu->tutorial));
}

TEST_F(MainMenuTest, TheBaseTutorialFollowsItsFlagOnlyPastLevelSixteen) {
    gm->SetLevel(16);
    // Switched on by hand: up to level 16 a refresh should leave this object as it finds it, so it
    // must still be on afterwards.
    menu->tutorialBase->SetActive(true);
    Refresh();
    EXPECT_TRUE(Shown(menu->tutorialBase)) << "left alone at 16";

    gm->SetLevel(17);
    Refresh();
    EXPECT_TRUE(Shown(menu->tutorialBase));
    // Past level 16 the object follows the flag in both directions, so clearing it has to hide the
    // card at the next refresh.
    gm->SetTutorialBase(false);
    Refresh();
    EXPECT_FALSE(Shown(menu->tutorialBase));
}

// ---- recruit ----

TEST_F(MainMenuTest, RecruitChargesThePriceBeforeItRises) {
    Refresh();
    gm->SetMoney(1000);
    // Four purchases make the price (4 + 1) * 200 = 1000, exactly the money at hand, so the button
    // is just affordable.
    gm->SetTotalBuy(4);
    Refresh();
    EXPECT_EQ(menu->price->text, "$1K");
    ASSERT_TRUE(menu->randomUnlock->interactable);

    menu->randomUnlock->Click();
    // The old price of 1000 is taken. The new price, (5 + 1) * 200 = 1200, applies to the next
    // recruit and switches the button off, since no money is left.
    EXPECT_EQ(gm->Money(), 0);
    EXPECT_EQ(gm->TotalBuy(), 5);
    EXPECT_EQ(menu->price->text, "$1.2K");
    EXPECT_FALSE(menu->randomUnlock->interactable);
    // The top panel has to follow the purchase by itself; the test makes no call to update it.
    EXPECT_EQ(ui->uiTopPanel->money->text, "<sprite=19> 0");
    EXPECT_EQ(events->Take(), std::vector<std::string>{"analytics button_click button_name=random_unit"});
    EXPECT_EQ(haptics->TakeLines(), std::vector<std::string>{"tap 25"});
}

// A sentinel in the board keys shows whether the layout was written.
class RecruitContractTest : public MainMenuTest {
protected:
    // A number the test can recognise again, stored under the last tile's key. It survives as long
    // as the board is not saved.
    static constexpr int SENTINEL = 77;
    void PlantSentinel() { world->Prefs().SetInt(UserData::CharacterKey(15, 0), SENTINEL); }
    // The default is the sentinel as well, so a missing key counts as not written rather than as a
    // saved layout.
    bool LayoutWritten() { return world->Prefs().GetInt(UserData::CharacterKey(15, 0), SENTINEL) != SENTINEL; }
};

TEST_F(RecruitContractTest, ASuccessfulSummonIsPaidCountedAndSaved) {
    Refresh();
    gm->SetMoney(500);
    // Planted right before the call, so that saves made earlier cannot be mistaken for the one
    // under test.
    PlantSentinel();
    menu->RandomUnlock();
    EXPECT_EQ(gm->Money(), 300);
    EXPECT_EQ(gm->TotalBuy(), 1);
    EXPECT_TRUE(LayoutWritten());
}

TEST_F(RecruitContractTest, AFullBoardTakesNoMoneyAndWritesNothing) {
    Refresh();
    FillBoard();
    gm->SetMoney(100000);
    // Read after the board is filled, so that the check concerns the refused recruit and not the
    // summons before it.
    const int bought = gm->TotalBuy();
    Refresh();
    EXPECT_FALSE(menu->randomUnlock->interactable);
    EXPECT_TRUE(Shown(menu->rosterFull));

    PlantSentinel();
    // Calling the method directly gets past the disabled button and reaches the check for room
    // inside RandomUnlock.
    menu->RandomUnlock();
    EXPECT_EQ(gm->Money(), 100000);
    EXPECT_EQ(gm->TotalBuy(), bought);
    EXPECT_FALSE(LayoutWritten());
    // A refused recruit must not be reported as a purchase, although the haptic tap is still
    // given.
    EXPECT_TRUE(events->Take().empty());
    EXPECT_EQ(haptics->TakeLines(), std::vector<std::string>{"tap 25"}) << "the tap feedback still plays";
}

TEST_F(RecruitContractTest, TooLittleMoneySummonsNothing) {
    Refresh();
    // The first price is 200, so 199 is one short while the board has plenty of room.
    gm->SetMoney(199);
    Refresh();
    EXPECT_FALSE(menu->randomUnlock->interactable);
    EXPECT_FALSE(Shown(menu->rosterFull));
    PlantSentinel();
    menu->RandomUnlock();
    EXPECT_EQ(gm->Money(), 199);
    // There is still room on the board, so the refusal above can only be due to money.
    EXPECT_TRUE(gm->CanSummonCharacter());
    EXPECT_FALSE(LayoutWritten());
}

TEST_F(MainMenuTest, ThePriceOfAHostileSaveSaturatesInsteadOfWrapping) {
    // This is the largest int. Both the added 1 and the multiplication by 200 would overflow, so
    // the price has to stop at the same limit.
    gm->SetTotalBuy(2147483647);
    EXPECT_EQ(menu->RandomUnlockPrice(), 2147483647);
}

// ---- labels, strip and stage bar ----

struct StageCase {
    // The level gives the text and the segments; tempLevel is the stage number that the menu reads
    // beside it.
    int level, tempLevel;
    std::string counter;
    // How many frames the stage needs and how many segments in them are lit.
    int frames, lit;
    // Horizontal position expected of the strip for this pair of level and stage.
    float stripX;
};

class StageCounterTest : public MainMenuTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageCounterTest, ShowsTheProgressThroughTheStage) {
    const StageCase& c = GetParam();
    gm->SetLevel(c.level);
    // The stage is set by hand and need not be the one StageForLevel gives. Level 161 belongs to
    // stage 1 but is paired with 4 here, and the counter must still run to 200.
    gm->SetTempLevel(c.tempLevel);
    Refresh();
    EXPECT_EQ(menu->level->text, "WAVE " + std::to_string(c.level));
    EXPECT_EQ(menu->levelCounter->text, c.counter);
    EXPECT_EQ(ShownFrames(), c.frames);
    EXPECT_EQ(LitSegments(), c.lit);
    EXPECT_EQ(menu->waveBar->anchoredPosition.x, c.stripX);
    EXPECT_EQ(menu->waveBar->anchoredPosition.y, 0);
}

// Level 91 lies in the stage from 66 to 160, so 91 - 65 = 26 of 160 - 65 = 95 segments are lit.
// Past 160 a stage has 40 levels: level 190 gives 190 - 160 = 30 of 40. The first and last levels
// of a stage are included to catch a count that is off by one.
INSTANTIATE_TEST_SUITE_P(
    Levels, StageCounterTest,
    ::testing::Values(StageCase{1, 1, "WAVE 1/15", 15, 1, -107}, StageCase{15, 1, "WAVE 15/15", 15, 15, -107},
                      StageCase{16, 2, "WAVE 16/35", 20, 1, -315}, StageCase{17, 2, "WAVE 17/35", 20, 2, -315},
                      StageCase{35, 2, "WAVE 35/35", 20, 20, -525}, StageCase{64, 3, "WAVE 64/65", 30, 29, -939},
                      StageCase{66, 4, "WAVE 66/160", 95, 1, -939}, StageCase{91, 4, "WAVE 91/160", 95, 26, -1221},
                      StageCase{160, 4, "WAVE 160/160", 95, 95, -107}, StageCase{161, 4, "WAVE 161/200", 40, 1, -107},
                      StageCase{165, 1, "WAVE 165/200", 40, 5, -107}, StageCase{190, 2, "WAVE 190/200", 40, 30, -315},
                      StageCase{200, 3, "WAVE 200/200", 40, 40, -450},
                      StageCase{240, 4, "WAVE 240/240", 40, 40, -450}));

TEST_F(MainMenuTest, AnUnknownStageKeepsTheCounterAndShowsNoBar) {
    // The refresh with a valid stage writes the text that has to survive the refresh with stage 0.
    gm->SetTempLevel(1);
    Refresh();
    gm->SetTempLevel(0);
    Refresh();
    EXPECT_EQ(menu->levelCounter->text, "WAVE 1/15");
    EXPECT_EQ(ShownFrames(), 0);
    EXPECT_EQ(LitSegments(), 0);
}

TEST_F(MainMenuTest, TheStageBarHoldsTheLongestStage) {
    // Stage 4 shows 95 frames at once, and the bar can show no more segments than it holds.
    EXPECT_GE(menu->currentStageBar.size(), static_cast<size_t>(UIMenu::MIN_STAGE_SEGMENTS));
}

TEST_F(MainMenuTest, TheStageSetsItsAreaPicturesFogAndLight) {
    // Four different greys, so that reading a neighbouring entry would be noticed. Stage n uses
    // entry n - 1.
    gm->fogColor = {{0.1f, 0.1f, 0.1f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.4f, 0.4f, 0.4f, 1}};
    engine::SceneLighting& lighting = world->Services().lighting;
    lighting.lightColor = {1, 1, 1, 1};

    gm->SetTempLevel(3);
    Refresh();
    // Stage 3 takes picture 2 for the current area and picture 3 for the next one. After stage 4
    // the next area wraps round to picture 0.
    EXPECT_EQ(menu->currArea->sprite, menu->areaSpr[2]);
    EXPECT_EQ(menu->nextArea->sprite, menu->areaSpr[3]);
    EXPECT_TRUE(lighting.fogEnabled);
    EXPECT_EQ(lighting.fogColor, gm->fogColor[2]);
    EXPECT_EQ(lighting.lightColor, (engine::Color{255 / 255.0f, 244 / 255.0f, 214 / 255.0f, 1}));

    gm->SetTempLevel(4);
    Refresh();
    EXPECT_EQ(menu->nextArea->sprite, menu->areaSpr[0]);

    gm->SetTempLevel(1);
    // The two refreshes before this one have turned the fog on, so stage 1 has to switch it off
    // actively.
    Refresh();
    EXPECT_FALSE(lighting.fogEnabled);
}

TEST_F(MainMenuTest, AStageWithoutAFogColourIsLoggedNotRead) {
    gm->fogColor.clear();
    gm->SetTempLevel(2);
    // Empties the log, so that the lines taken after the refresh are its own.
    engine::Log::TakeSince();
    Refresh();
    // The missing colour does not stop the fog from being enabled; it leads to a warning instead
    // of a read past the end of the empty list.
    EXPECT_TRUE(world->Services().lighting.fogEnabled);
    auto lines = engine::Log::TakeSince();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
        return l.level == engine::LogLevel::WARNING && l.text.find("fog") != std::string::npos;
    }));
}

// ---- buttons and badges ----

struct GateCase {
    int level;
    // Expected state of the two buttons: the base opens at 17, the horde at 25.
    bool horde, base;
};

class LevelGateTest : public MainMenuTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(LevelGateTest, ModesOpenWithTheLevel) {
    gm->SetLevel(GetParam().level);
    // Set to the opposite of what an open base would give; if a refresh wrote to this button,
    // level 17 and above would turn it on.
    menu->armyBase[1]->interactable = false;
    Refresh();
    EXPECT_EQ(menu->horde->interactable, GetParam().horde);
    EXPECT_EQ(menu->armyBase[0]->interactable, GetParam().base);
    EXPECT_FALSE(menu->armyBase[1]->interactable) << "the tutorial's base button is never gated";
}

// Each limit is tested with the level right below it and the first level that opens it.
INSTANTIATE_TEST_SUITE_P(Levels, LevelGateTest,
                         ::testing::Values(GateCase{16, false, false}, GateCase{17, false, true},
                                           GateCase{24, false, true}, GateCase{25, true, true}));

struct BadgeCase {
    const char* what;
    int dmg, rld, blt;
    // The damage limit varies by row, while the other two stay at 25, so that one row can close an
    // upgrade that is affordable.
    int maxDmg;
    int money;
    bool badge;
};

class UpgradeBadgeTest : public MainMenuTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(UpgradeBadgeTest, ShowsWhenAnUpgradeIsAffordableAndOpen) {
    const BadgeCase& c = GetParam();
    gm->SetTempDmgUpgrade(c.dmg);
    gm->SetTempRldUpgrade(c.rld);
    gm->SetTempBltUpgrade(c.blt);
    gm->SetTempDmgMaxUpgrade(c.maxDmg);
    gm->SetTempRldMaxUpgrade(25);
    gm->SetTempBltMaxUpgrade(25);
    gm->SetMoney(c.money);
    Refresh();
    EXPECT_EQ(Shown(menu->notifUpgrade), c.badge) << c.what;
}

// Level n costs 500 n + 1500; money 2500 affords level 2 and below.
INSTANTIATE_TEST_SUITE_P(Upgrades, UpgradeBadgeTest,
                         ::testing::Values(BadgeCase{"only bullet", 9, 9, 2, 25, 2500, true},
                                           BadgeCase{"only damage", 2, 9, 9, 25, 2500, true},
                                           BadgeCase{"only reload", 9, 1, 9, 25, 2500, true},
                                           BadgeCase{"one short", 2, 2, 2, 25, 2499, false},
                                           BadgeCase{"damage affordable but maxed", 2, 9, 9, 2, 2500, false}));

// Three different limits, each exactly reached, show that an upgrade is compared with its own
// limit. The dearest, level 25, would cost 14000, so money cannot be the reason for the missing
// badge.
TEST_F(MainMenuTest, AMaxedUpgradeShowsNoBadgeHoweverRich) {
    gm->SetTempDmgUpgrade(10);
    gm->SetTempDmgMaxUpgrade(10);
    gm->SetTempRldUpgrade(25);
    gm->SetTempRldMaxUpgrade(25);
    gm->SetTempBltUpgrade(11);
    gm->SetTempBltMaxUpgrade(11);
    gm->SetMoney(1000000);
    Refresh();
    EXPECT_FALSE(Shown(menu->notifUpgrade));
}

struct NavigationCase {
    const char* buttonName;
    UISTATE state;
    // The base buttons are not in this table: they are elements of a collection, and a pointer to
    // member cannot name a single element. BothBaseButtonsOpenTheBase covers them.
    engine::Ref<engine::Button> UIMenu::*button;
};

class NavigationTest : public MainMenuTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTest, EachSideButtonReportsItselfAndOpensItsScreen) {
    const NavigationCase& c = GetParam();
    gm->SetLevel(30);  // every mode open
    Refresh();
    (menu->*c.button)->Click();
    EXPECT_EQ(ui->currState, UISTATE::MENU) << "the change is deferred";
    Steps(2);
    EXPECT_EQ(ui->currState, c.state);
    EXPECT_EQ(events->Take(),
              std::vector<std::string>{std::string("analytics button_click button_name=") + c.buttonName});
    EXPECT_EQ(haptics->TakeLines(), std::vector<std::string>{"tap 25"});
}

INSTANTIATE_TEST_SUITE_P(Buttons, NavigationTest,
                         ::testing::Values(NavigationCase{"horde", UISTATE::MENU_HORDE, &UIMenu::horde},
                                           NavigationCase{"upgrade", UISTATE::UPGRADE, &UIMenu::upgrade},
                                           NavigationCase{"buy_troop", UISTATE::BUY_TROOP, &UIMenu::buyTroop},
                                           NavigationCase{"shop", UISTATE::SHOP, &UIMenu::shop}));

TEST_F(MainMenuTest, BothBaseButtonsOpenTheBase) {
    for (auto& base : menu->armyBase) {
        // The previous round ended on the base screen, so the menu has to be opened again before
        // the next button is clicked.
        ui->UIState(UISTATE::MENU);
        Steps(2);
        base->Click();
        Steps(2);
        EXPECT_EQ(ui->currState, UISTATE::BASE);
    }
    // The parentheses choose the constructor that repeats the text twice. Both buttons report the
    // same name, one event for each click.
    EXPECT_EQ(events->Take(), std::vector<std::string>(2, "analytics button_click button_name=army_base"));
}

TEST_F(MainMenuTest, TheBuyTroopButtonClearsItsBadge) {
    // Lit by hand so that there is a badge to clear. The method is called directly, and the badge
    // goes at once, before the deferred screen change.
    menu->notifSelectTroop->SetActive(true);
    menu->BuyTroop();
    EXPECT_FALSE(menu->notifSelectTroop->ActiveSelf());
}

TEST_F(MainMenuTest, PlayReportsTheLevelToBothServicesAndEntersTheRound) {
    gm->SetLevel(7);
    menu->play->Click();
    // The order is part of the check. The second service gets its event and is flushed before
    // analytics hears of the level, and the click and the attribution event follow.
    EXPECT_EQ(events->Take(),
              (std::vector<std::string>{"second level_start level=7", "flush", "analytics level_start level=7",
                                        "analytics button_click button_name=play_normal",
                                        "attribution LEVEL_START token=q4n8ls"}));
    // The level is passed as text and must be the sole entry in the map.
    EXPECT_EQ(menu->dictionary, (std::map<std::string, std::string>{{"level", "7"}}));
    Steps(2);
    EXPECT_EQ(ui->currState, UISTATE::INGAME);
}

// A finger resting on the full-roster sign says how to make room; moved away, it goes.
TEST_F(MainMenuTest, TheRosterFullSignExplainsItselfWhileTheFingerRestsOnIt) {
    FillBoard();
    ui->UIState(UISTATE::MENU);  // past the new-troop popups the summons asked for
    Steps(3);
    Refresh();
    ASSERT_TRUE(Shown(menu->rosterFull));
    auto* hint = menu->rosterFull->GetComponent<Hint>();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->description.Alive());
    EXPECT_FALSE(Shown(hint->description));
    engine::Canvas* canvas = world->System<engine::UISystem>()->FindCanvas();
    // Layout rectangles are in canvas units while pointer events use screen pixels, so the sign's
    // centre has to be converted before the finger is placed there.
    const engine::Vec2 sign =
        canvas->CanvasToScreen(engine::RectTransform::Of(*menu->rosterFull)->CanvasRect().Center());
    using PE = engine::Input::PointerEvent;
    // A move without a press: resting on the sign is enough to open the hint.
    world->GetInput().QueuePointer(PE::MOVE, sign);
    Steps(1);
    // Used for the failure message alone, to name whatever covers the sign.
    engine::GameObject* hit = world->System<engine::UISystem>()->Raycast(sign);
    EXPECT_TRUE(Shown(hint->description)) << (hit ? hit->name : "nothing") << " under the finger";
    // A point near the corner, away from the sign, so that the finger leaves it.
    world->GetInput().QueuePointer(PE::MOVE, {5, 5});
    Steps(1);
    EXPECT_FALSE(Shown(hint->description));
    // The horde menu is not open here, so its hint is checked for being connected, not for
    // showing.
    auto* horde = ui->uiMenuHorde->rosterFull->GetComponent<Hint>();
    ASSERT_NE(horde, nullptr) << "the horde menu's sign says the same";
    EXPECT_TRUE(horde->description.Alive());
}

TEST_F(MainMenuTest, TheTopPanelShowsTheMoneyWithTheCoin) {
    gm->SetMoney(1500);
    // The panel is updated explicitly, because the money was set on gm and not through a purchase
    // in the menu.
    ui->uiTopPanel->UpdateUI();
    EXPECT_EQ(ui->uiTopPanel->money->text, "<sprite=19> " + SuffixFormat::FormatWithSuffix(1500));
    EXPECT_TRUE(ui->uiTopPanel->vip->ActiveInHierarchy());
}

TEST_F(MainMenuTest, SettingsOverlayTheMenuWithoutChangingTheState) {
    ui->uiTopPanel->settings->Click();
    Steps(2);
    EXPECT_TRUE(ui->settings->ActiveInHierarchy());
    // Settings open on top of the menu, so closing them needs no way back to an earlier state.
    EXPECT_EQ(ui->currState, UISTATE::MENU);
}

// ---- layout ----

// The menu's controls must sit on screen, apart, and take the finger at their centre.
class MenuLayoutTest : public MainMenuTest, public ::testing::WithParamInterface<engine::Screen> {
protected:
    void SetUp() override { Start(GetParam()); }
    // Level 30 opens both the horde and the base. The base tutorial would show at that level, so
    // its flag is cleared to keep it off the controls. The second base button belongs to that
    // tutorial and is left out.
    std::vector<engine::Button*> Controls() {
        gm->SetLevel(30);
        gm->SetTutorialBase(false);
        Refresh();
        std::vector<engine::Button*> out = {menu->play.Get(),    menu->randomUnlock.Get(),      menu->horde.Get(),
                                            menu->upgrade.Get(), menu->armyBase[0].Get(),       menu->buyTroop.Get(),
                                            menu->shop.Get(),    ui->uiTopPanel->settings.Get()};
        return out;
    }
};

TEST_P(MenuLayoutTest, EveryControlIsOnScreenApartAndReachable) {
    auto* uiSystem = world->System<engine::UISystem>();
    engine::Canvas* canvas = uiSystem->FindCanvas();
    const engine::Screen screen = world->GetScreen();
    // Rectangles of the controls already checked, in canvas units, so they compare directly with
    // the next one's.
    std::vector<engine::Rect> placed;
    for (engine::Button* button : Controls()) {
        ASSERT_NE(button, nullptr);
        const std::string name = button->Owner().name;
        engine::Rect r = engine::RectTransform::Of(button->Owner())->CanvasRect();
        // The screen's edges are given in pixels, so the corners are converted for these four
        // checks, while the overlap test below stays in canvas units.
        engine::Vec2 low = canvas->CanvasToScreen(r.Min()), high = canvas->CanvasToScreen(r.Max());
        EXPECT_GE(low.x, 0) << name;
        EXPECT_GE(low.y, 0) << name;
        EXPECT_LE(high.x, static_cast<float>(screen.width)) << name;
        EXPECT_LE(high.y, static_cast<float>(screen.height)) << name;
        for (const engine::Rect& other : placed) {
            // Two rectangles are apart when there is a gap along at least one axis. Touching edges
            // count as apart because of the <= comparison.
            bool apart = r.Max().x <= other.x || other.Max().x <= r.x || r.Max().y <= other.y || other.Max().y <= r.y;
            EXPECT_TRUE(apart) << name << " overlaps another control";
        }
        // Added after the comparison, so a control is not compared with itself and a pair is
        // tested once.
        placed.push_back(r);
        engine::GameObject* hit = uiSystem->Raycast(canvas->CanvasToScreen(r.Center()));
        bool ours = false;
        // The ray may hit a child of the button, such as its label, so the search climbs from the
        // hit object through its parents until it meets the button. With no hit the loop does not
        // run and the control counts as covered.
        for (engine::GameObject* o = hit; o && !ours; o = o->GetTransform().Parent()) ours = o == &button->Owner();
        EXPECT_TRUE(ours) << name << " is covered by " << (hit ? hit->name : "nothing");
    }
}

// Covers two portrait sizes of the same shape, a landscape screen and a taller portrait one, since
// anchoring errors tend to show when the aspect ratio changes.
INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest,
                         ::testing::Values(engine::Screen{1080, 1920}, engine::Screen{720, 1280},
                                           engine::Screen{1920, 1080}, engine::Screen{1080, 2400}));

}  // namespace
}  // namespace game
