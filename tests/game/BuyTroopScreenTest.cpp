/*
 * Checks the recruit screen from its plain rules up to the running game. The first tests pass
 * numbers to static functions of UIBuyTroop and compare cards, prices and strip widths. The next
 * group runs AutoAnchoring on a small parent and child built with UiKit. The last group starts the
 * game through ScreenTestWorld, sets tiers, level and money on the game manager, opens the screen,
 * and then reads its widgets, the board and the saved prefs.
 */
#include "game/ui/UIBuyTroop.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ScreenTestWorld.h"
#include "content/ui/UiKit.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Character.h"
#include "game/board/Tile.h"
#include "game/board/TileManager.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/AutoAnchoring.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UITopPanel.h"

namespace game {
namespace {

using Latest = std::array<int, UIBuyTroop::TYPE_COUNT>;

// ---- which cards open ----

struct CardsCase {
    const char* what;
    int level;
    // One entry per troop type: the highest tier reached, or -1 while that type is not owned. Both
    // 0 and 1 open just the first row.
    Latest latest;
    // Ids run across the types first and then down the rows: id = type + 6 * (tier - 1). Type 0 at
    // tier 3 is card 12, type 1 at tier 2 is card 7.
    std::set<int> cards;
    // One less than the number of open cards, so -1 stands for none.
    int totalUnlocked;
};

// googletest calls this to print a parameter; without it a failing case would be listed as raw
// bytes.
void PrintTo(const CardsCase& c, std::ostream* out) { *out << c.what; }

class OpenCardsTest : public ::testing::TestWithParam<CardsCase> {};

TEST_P(OpenCardsTest, TheLevelOpensTypesAndTheLatestTierOpensRows) {
    const CardsCase& c = GetParam();
    const UIBuyTroop::Cards cards = UIBuyTroop::OpenCards(c.level, c.latest);
    std::set<int> shown;
    for (int id = 0; id < UIBuyTroop::CARD_COUNT; id++)
        if (cards.shown[static_cast<size_t>(id)]) shown.insert(id);
    EXPECT_EQ(shown, c.cards) << c.what;
    EXPECT_EQ(cards.totalUnlocked, c.totalUnlocked) << c.what;
}

// Two gates act together: the level decides whether a type has cards at all, the latest tier how
// many rows it gets. Type 1 is closed at level 2 and open at 3, type 5 closed at 14 and open at
// 15. A latest tier of 9 is held to five rows, ids 0 to 24. Tiers 5 and 2 at level 3 give five
// plus two cards, hence a totalUnlocked of 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenCardsTest,
    ::testing::Values(CardsCase{"nothing owned yet", 1, {-1, -1, -1, -1, -1, -1}, {}, -1},
                      CardsCase{"the first gunner", 1, {0, -1, -1, -1, -1, -1}, {0}, 0},
                      CardsCase{"a latest value of 1 adds no row", 1, {1, -1, -1, -1, -1, -1}, {0}, 0},
                      CardsCase{"gunners merged to tier 3", 1, {3, -1, -1, -1, -1, -1}, {0, 6, 12}, 2},
                      CardsCase{"a bomber before level 3 has no card", 2, {0, 0, -1, -1, -1, -1}, {0}, 0},
                      CardsCase{"two types with rows", 3, {5, 2, -1, -1, -1, -1}, {0, 6, 12, 18, 24, 1, 7}, 6},
                      CardsCase{"no flamethrower at level 14", 14, {0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4}, 4},
                      CardsCase{"every type from level 15", 15, {0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5}, 5},
                      CardsCase{
                          "a hostile tier stops at the last row", 20, {9, -1, -1, -1, -1, -1}, {0, 6, 12, 18, 24}, 4},
                      CardsCase{"a hostile level opens nothing", -7, {3, 3, 3, 3, 3, 3}, {}, -1}));

// The argument is the number already bought and the price is 400 * (n + 1), so nine earlier
// purchases give 4000.
TEST(RecruitPriceTest, EachTroopBoughtAddsFourHundred) {
    EXPECT_EQ(UIBuyTroop::UnlockPrice(0), 400);
    EXPECT_EQ(UIBuyTroop::UnlockPrice(1), 800);
    EXPECT_EQ(UIBuyTroop::UnlockPrice(9), 4000);
    EXPECT_EQ(UIBuyTroop::UnlockPrice(INT_MAX), INT_MAX) << "a hostile count saturates instead of wrapping";
}

// The argument is totalUnlocked, not the number of cards. The widths follow 122.33 * (n + 1) + 8 *
// (n - 1): n = 0 gives 114.33, n = 1 gives 244.66, and n = 29, all thirty cards, gives 3893.9.
TEST(RecruitStripTest, TheStripGrowsByACardAndAGapPerOpenCard) {
    EXPECT_NEAR(UIBuyTroop::StripWidth(0), 114.33f, 1e-3);
    EXPECT_NEAR(UIBuyTroop::StripWidth(1), 244.66f, 1e-3);
    EXPECT_NEAR(UIBuyTroop::StripWidth(29), 122.33f * 30 + 8 * 28, 1e-2);
}

// ---- AutoAnchoring ----

class AutoAnchoringTest : public ::testing::Test {
protected:
    // The child sits off centre with its pivot in a corner, and the parent is not square, so a
    // swapped axis or a forgotten pivot changes the numbers the tests expect.
    void SetUp() override {
        parent = content::UiKit::Box(*root, "Parent", {0, 0}, {500, 250}, {1000, 500});
        child = content::UiKit::Node(*parent, "Child");
        Rect(child).Place({0.5f, 0.5f}, {100, 50}, {200, 100}, {0, 1});
    }
    engine::RectTransform& Rect(const std::shared_ptr<engine::GameObject>& o) {
        return *o->GetComponent<engine::RectTransform>();
    }
    static void ExpectSame(const engine::Rect& a, const engine::Rect& b) {
        EXPECT_NEAR(a.x, b.x, 1e-3);
        EXPECT_NEAR(a.y, b.y, 1e-3);
        EXPECT_NEAR(a.width, b.width, 1e-3);
        EXPECT_NEAR(a.height, b.height, 1e-3);
    }
    std::shared_ptr<engine::GameObject> root = content::UiKit::ScreenRoot("Root");
    std::shared_ptr<engine::GameObject> parent, child;
};

TEST_F(AutoAnchoringTest, TheRectKeepsItsPlaceAndThenStretchesWithItsParent) {
    const engine::Rect before = Rect(child).CanvasRect();
    ASSERT_TRUE(AutoAnchoring::Apply(Rect(child)));
    ExpectSame(Rect(child).CanvasRect(), before);
    // Zero offsets mean that the anchors alone now describe the rect, which is what lets it scale
    // with the parent.
    EXPECT_FLOAT_EQ(Rect(child).OffsetMin().x, 0);
    EXPECT_FLOAT_EQ(Rect(child).OffsetMax().y, 0);
    EXPECT_FLOAT_EQ(Rect(child).pivot.x, 0.5f);
    // Offsets (100, -50)..(300, 50) of a 1000 x 500 parent, from its centre.
    EXPECT_NEAR(Rect(child).anchorMin.x, 0.6f, 1e-6);
    EXPECT_NEAR(Rect(child).anchorMin.y, 0.4f, 1e-6);
    EXPECT_NEAR(Rect(child).anchorMax.x, 0.8f, 1e-6);
    EXPECT_NEAR(Rect(child).anchorMax.y, 0.6f, 1e-6);

    // The anchors span 0.2 of each axis, so a 2000 x 1000 parent makes the child 400 x 200.
    Rect(parent).sizeDelta = {2000, 1000};
    const engine::Rect grown = Rect(child).CanvasRect();
    EXPECT_NEAR(grown.width, 400, 1e-3);
    EXPECT_NEAR(grown.height, 200, 1e-3);
}

TEST_F(AutoAnchoringTest, AWidthSetWithStretchedAnchorsKeepsThePivotPoint) {
    ASSERT_TRUE(AutoAnchoring::Apply(Rect(child)));
    const engine::Vec2 centre = Rect(child).CanvasRect().Center();
    // The anchors alone give a width of 200, so the other 150 has to come on top of them. The
    // pivot is at the centre after Apply(), so both sides grow equally.
    ASSERT_TRUE(AutoAnchoring::SetWidthWithCurrentAnchors(Rect(child), 350));
    EXPECT_NEAR(Rect(child).CanvasRect().width, 350, 1e-3);
    EXPECT_NEAR(Rect(child).CanvasRect().Center().x, centre.x, 1e-3);
    EXPECT_NEAR(Rect(child).CanvasRect().height, 100, 1e-3);
}

// Anchors are fractions of the parent's size, so a width of 0 would mean a division by zero.
// Apply() has to return false, leave the rect alone and log one line.
TEST_F(AutoAnchoringTest, AParentWithoutSizeLeavesTheRectAsItIs) {
    Rect(parent).sizeDelta = {0, 500};
    const engine::RectTransform copy = Rect(child);
    // Empties the log, so that the count below covers just the line from Apply().
    engine::Log::TakeSince();
    EXPECT_FALSE(AutoAnchoring::Apply(Rect(child)));
    EXPECT_EQ(Rect(child).anchorMin.x, copy.anchorMin.x);
    EXPECT_EQ(Rect(child).sizeDelta.x, copy.sizeDelta.x);
    EXPECT_EQ(engine::Log::TakeSince().size(), 1u);

    auto orphan = content::UiKit::ScreenRoot("Orphan");
    EXPECT_FALSE(AutoAnchoring::Apply(*orphan->GetComponent<engine::RectTransform>()));
}

// ---- the screen in the running game ----

// The whole scene started as a player starts it, on a fresh data folder.
class BuyTroopScreenTest : public screens::ScreenTestWorld {
protected:
    // The first summon of a game, as the menu's tutorial recruit does it, then back on the menu.
    void FirstGunner() {
        // This gunner takes a place on the board, which is why later tests look at tile 1 for the
        // next free one.
        ASSERT_TRUE(gm->SummonCharacter(-1));
        Enter(UISTATE::MENU);
    }
    // Sounds and taps caused by opening are thrown away here, so a test sees just those of its own
    // later actions.
    void Open() {
        Enter(UISTATE::BUY_TROOP);
        haptics->TakeLines();
        audio->TakeLines();
    }
    UIBuyTroop& Screen() { return *ui->uiBuyTroop; }
    // The id is the index in selectTroop. ActiveInHierarchy() also needs active parents, so cards
    // of a hidden screen do not count.
    std::set<int> ShownCards() {
        std::set<int> shown;
        for (int id = 0; id < static_cast<int>(Screen().selectTroop.size()); id++)
            if (Screen().selectTroop[static_cast<size_t>(id)]->Owner().ActiveInHierarchy()) shown.insert(id);
        return shown;
    }
    // A dead reference gives a text that fails the comparison instead of crashing the test.
    static std::string Text(const engine::Ref<engine::Label>& l) { return l.Lock() ? l->text : "<none>"; }
    // Writes the troop as type, tier and star; a missing tile and a tile without a troop both read
    // "empty".
    std::string Troop(int tile) {
        Tile* t = TileManager::Instance()->TileAt(tile);
        auto troop = t ? t->character.Lock() : nullptr;
        if (!troop) return "empty";
        return std::to_string(troop->Type()) + " " + std::to_string(troop->MiniType()) + " " +
               std::to_string(troop->Star());
    }
    void FillBoard() {
        // The cap of 20 is above the 16 tiles of a stage's pad, so the loop ends even if the board
        // never reports itself full, and the assert below then fails.
        for (int i = 0; i < 20 && gm->CanSummonCharacter(); i++) gm->SummonCharacter(-1);
        ASSERT_FALSE(gm->CanSummonCharacter());
    }
};

TEST_F(BuyTroopScreenTest, BeforeTheFirstSummonThereIsNoCard) {
    Open();
    EXPECT_TRUE(ShownCards().empty());
    EXPECT_EQ(Screen().totalUnlocked, -1);
    EXPECT_EQ(Text(Screen().price), "recruit: <sprite=19>400");
}

TEST_F(BuyTroopScreenTest, TheFirstGunnerOpensOneCardOnANarrowStrip) {
    FirstGunner();
    Open();
    EXPECT_EQ(ShownCards(), std::set<int>{0});
    EXPECT_EQ(Screen().totalUnlocked, 0);
    EXPECT_NEAR(Screen().unitContent->CanvasRect().width, 114.33f, 0.01f);
    EXPECT_EQ(Text(Screen().name), "Rifleman");
    // Sprite 1 is the frame of the chosen card and sprite 0 that of the others.
    EXPECT_EQ(Screen().selectTroopImg[0]->sprite, Screen().selectTroopSpr[1]);
    EXPECT_EQ(Screen().troopImg->sprite, Screen().troopSpr[0]);
    // The bars of the open card are set at once, without a tween.
    EXPECT_FLOAT_EQ(Screen().dmgFill->fillAmount, Screen().unitDescription[0].unitStar[0] / 5.0f);
    EXPECT_FLOAT_EQ(Screen().rangeFill->fillAmount, Screen().unitDescription[0].unitStar[1] / 5.0f);
    EXPECT_FLOAT_EQ(Screen().rateFill->fillAmount, Screen().unitDescription[0].unitStar[2] / 5.0f);
}

TEST_F(BuyTroopScreenTest, MergedTiersAndNewTypesOpenTheirCardsWithoutMovingTheOthers) {
    FirstGunner();
    Open();
    // Taken while one card is open; the strip widens below, and card 0 must not shift.
    const engine::Rect first = Screen().selectTroop[0]->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
    gm->SetLatestGunnerType(3);
    gm->SetLatestBomberType(0);
    gm->SetLevel(3);
    Open();
    // Tier 3 gunners give 0, 6 and 12 and the bomber gives 1. Four cards make totalUnlocked 3 and
    // the strip 505.32 wide.
    EXPECT_EQ(ShownCards(), (std::set<int>{0, 1, 6, 12}));
    EXPECT_EQ(Screen().totalUnlocked, 3);
    EXPECT_NEAR(Screen().unitContent->CanvasRect().width, UIBuyTroop::StripWidth(3), 0.01f);
    const engine::Rect again = Screen().selectTroop[0]->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_NEAR(again.x, first.x, 0.01f);
    EXPECT_NEAR(again.y, first.y, 0.01f);

    gm->SetLatestFlamethrowerType(0);
    gm->SetLevel(14);
    Open();
    EXPECT_FALSE(ShownCards().count(5));
    gm->SetLevel(15);
    Open();
    EXPECT_TRUE(ShownCards().count(5));
}

TEST_F(BuyTroopScreenTest, SelectingACardShowsItsTextsAndTweensItsBars) {
    FirstGunner();
    gm->SetLatestGunnerType(2);
    Open();
    UIBuyTroop& s = Screen();
    s.SelectTroop(6);
    EXPECT_EQ(s.type, 6);
    EXPECT_EQ(s.selectTroopImg[0]->sprite, s.selectTroopSpr[0]);
    EXPECT_EQ(s.selectTroopImg[6]->sprite, s.selectTroopSpr[1]);
    EXPECT_EQ(s.troopImg->sprite, s.troopSpr[6]);
    EXPECT_EQ(Text(s.name), "Veteran Rifleman");
    EXPECT_EQ(Text(s.description), s.unitDescription[6].description);
    EXPECT_EQ(audio->TakeLines(), std::vector<std::string>{AudioManager::SBSFX(static_cast<int>(SFX::ACCEPT))});
    EXPECT_EQ(haptics->TakeLines(), std::vector<std::string>{"tap 25"});

    const std::vector<int>& stars = s.unitDescription[6].unitStar;
    // The tween checks below prove nothing unless the two cards differ in damage stars.
    ASSERT_NE(stars[0], s.unitDescription[0].unitStar[0]);
    EXPECT_FLOAT_EQ(s.dmgFill->fillAmount, s.unitDescription[0].unitStar[0] / 5.0f) << "the bar moves over frames";
    Steps(3);
    EXPECT_GT(std::abs(s.dmgFill->fillAmount - stars[0] / 5.0f), 1e-4f);
    Steps(12);  // past the 0.2 s tween
    EXPECT_FLOAT_EQ(s.dmgFill->fillAmount, stars[0] / 5.0f);
    EXPECT_FLOAT_EQ(s.rangeFill->fillAmount, stars[1] / 5.0f);
    EXPECT_FLOAT_EQ(s.rateFill->fillAmount, stars[2] / 5.0f);

    // Reopening keeps the choice.
    Enter(UISTATE::MENU);
    Open();
    EXPECT_EQ(Text(s.name), "Veteran Rifleman");
    EXPECT_EQ(s.selectTroopImg[6]->sprite, s.selectTroopSpr[1]);
}

TEST_F(BuyTroopScreenTest, BuyingPlacesTheChosenTroopChargesThePriceAndCloses) {
    FirstGunner();
    gm->SetLatestGunnerType(2);
    gm->SetMoney(1000);
    Open();
    UIBuyTroop& s = Screen();
    s.SelectTroop(6);
    EXPECT_FALSE(Shown(s.disableRecruit));
    s.BuyTroop();
    EXPECT_EQ(Troop(1), "0 2 0") << "a tier-2 gunner on the first free tile";
    EXPECT_EQ(gm->Money(), 600);
    EXPECT_EQ(gm->TotalBuy(), 1);
    // Reads the prefs rather than the manager, so a purchase that was made but not saved fails
    // here.
    EXPECT_EQ(UserData::Load(world->Prefs()).money, 600);
    // Field 0 of a tile's key holds the type and field 1 the tier. The fallback is -1 because 0 is
    // a real type and would hide a missing key.
    EXPECT_EQ(world->Prefs().GetInt(UserData::CharacterKey(1, 0), -1), 0) << "the board is saved";
    EXPECT_EQ(world->Prefs().GetInt(UserData::CharacterKey(1, 1), -1), 2);
    EXPECT_EQ(Text(s.price), "recruit: <sprite=19>800");
    EXPECT_EQ(Text(ui->uiTopPanel->money), std::string(UITopPanel::COIN_TAG) + "600");
    EXPECT_TRUE(StepUntil([this] { return ui->currState == UISTATE::MENU; }));
    EXPECT_FALSE(Shown(ui->buyTroop));
}

TEST_F(BuyTroopScreenTest, TheMenusRandomRecruitRaisesThePriceHereToo) {
    FirstGunner();
    gm->SetMoney(10000);
    // The menu's recruit raises the same TotalBuy() count that this screen's price is worked out
    // from.
    ui->uiMenu->RandomUnlock();
    ASSERT_EQ(gm->TotalBuy(), 1);
    Open();
    EXPECT_EQ(Text(Screen().price), "recruit: <sprite=19>800");
    EXPECT_EQ(Screen().UnlockPrice(), 800);
}

TEST_F(BuyTroopScreenTest, WithTheBoardFullNothingIsPaid) {
    FirstGunner();
    FillBoard();
    gm->SetMoney(5000);
    const int bought = gm->TotalBuy();
    Open();
    UIBuyTroop& s = Screen();
    EXPECT_TRUE(Shown(s.disableRecruit));
    EXPECT_EQ(Text(s.disableReason), "BOARD FULL");
    EXPECT_NE(Unreachable(s.buyTroop->Owner()), "") << "the cover takes the tap";
    // Called directly, past the cover that blocks the tap, so BuyTroop() itself has to refuse.
    s.BuyTroop();
    EXPECT_EQ(gm->Money(), 5000);
    EXPECT_EQ(gm->TotalBuy(), bought);
    // A purchase closes the screen over some frames, so a wrongly accepted one gets time to show.
    Steps(5);
    EXPECT_EQ(ui->currState, UISTATE::BUY_TROOP);
}

TEST_F(BuyTroopScreenTest, WithoutEnoughMoneyNoTroopIsSummoned) {
    FirstGunner();
    // One short of the first price; exactly 400 is enough further down.
    gm->SetMoney(399);
    Open();
    UIBuyTroop& s = Screen();
    EXPECT_TRUE(Shown(s.disableRecruit));
    EXPECT_EQ(Text(s.disableReason), "NEED MORE <sprite=19>");
    s.BuyTroop();
    EXPECT_EQ(Troop(1), "empty");
    EXPECT_EQ(gm->Money(), 399);

    gm->SetMoney(400);
    Open();
    EXPECT_FALSE(Shown(s.disableRecruit));
    EXPECT_EQ(Unreachable(s.buyTroop->Owner()), "");
}

TEST_F(BuyTroopScreenTest, CloseReturnsToTheMenuUnderneath) {
    // Starts from the horde menu, so a Close() that went to MENU regardless would fail.
    Enter(UISTATE::MENU_HORDE);
    Open();
    Screen().Close();
    EXPECT_TRUE(StepUntil([this] { return ui->currState == UISTATE::MENU_HORDE; }));
    EXPECT_FALSE(Shown(ui->buyTroop));
}

TEST_F(BuyTroopScreenTest, EveryCardAndButtonIsReachableOnPhonesAndInAWideWindow) {
    for (engine::Screen size : {engine::Screen{1080, 1920}, engine::Screen{720, 1280}, engine::Screen{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Start(size);
        if (gm->LatestGunnerType() < 0) FirstGunner();
        const Latest all{5, 5, 5, 5, 5, 5};
        gm->SetLatestGunnerType(all[0]);
        gm->SetLatestBomberType(all[1]);
        gm->SetLatestSniperType(all[2]);
        gm->SetLatestBazookaType(all[3]);
        gm->SetLatestTechnicianType(all[4]);
        gm->SetLatestFlamethrowerType(all[5]);
        gm->SetLevel(20);
        gm->SetMoney(100000);
        Open();
        ASSERT_EQ(ShownCards().size(), 30u);
        std::vector<const engine::GameObject*> controls{&Screen().buyTroop->Owner(), &Screen().close->Owner()};
        for (auto& card : Screen().selectTroop) controls.push_back(&card->Owner());
        std::vector<engine::Rect> placed;
        for (const engine::GameObject* control : controls) {
            EXPECT_EQ(Unreachable(*control), "");
            const engine::Rect r = engine::RectTransform::Of(*control)->CanvasRect();
            // Two rects are apart when one ends at or before the start of the other on either
            // axis, so shared edges pass.
            for (const engine::Rect& other : placed)
                EXPECT_TRUE(r.Max().x <= other.x || other.Max().x <= r.x || r.Max().y <= other.y ||
                            other.Max().y <= r.y)
                    << control->name << " overlaps another control";
            placed.push_back(r);
        }
        // The top panel stays in front of the screen; the cards begin below it.
        const engine::Rect bar = ui->uiTopPanel->settings->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
        // With y growing upward, a card's top edge must stay under the lower edge of the settings
        // button, which stands for the top panel.
        for (auto& card : Screen().selectTroop)
            EXPECT_LT(card->Owner().GetComponent<engine::RectTransform>()->CanvasRect().Max().y, bar.y);
    }
}

}  // namespace
}  // namespace game
