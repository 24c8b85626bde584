/*
 * Checks how a troop gets onto the board, leaves it by sale and survives in the saved layout. The
 * RosterTest cases start on a freshly loaded level 1 stage, go through gm for summons, sales and
 * saves, then read the tiles, the popup's preview and the stored keys. While gm's latest Gunner
 * type is -1, a summon takes the first-troop path whatever its code, so tests of the other summon
 * paths set it to 0 first. The UI changes state on later frames, so SettleUI comes before a look
 * at currState.
 */
#include "game/board/Roster.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/BoardWorld.h"

namespace game::test {
namespace {

class RosterTest : public BoardWorld {
protected:
    void SetUp() override { Load(1); }
    // Empties tile i at once, as a sale does.
    void Clear(int i) {
        // Both steps matter: the object goes and the tile's reference is dropped at once. The draw
        // loops run no frame between two summons, yet tile 0 must be free again for the next one.
        if (Character* c = TroopOn(i)) world.Destroy(c->Owner());
        TileAt(i).character.Reset();
    }
    void SettleUI() { Frames(3); }  // the UI runs a requested state on a later frame
};

TEST_F(RosterTest, FirstSummonPlacesTheGunnerOnTileZeroAndOpensThePopup) {
    ASSERT_EQ(gm->LatestGunnerType(), -1);
    EXPECT_TRUE(gm->SummonCharacter(-1));
    Character* troop = TroopOn(0);
    ASSERT_NE(troop, nullptr);
    EXPECT_EQ(troop->Owner().GetTransform().Parent(), &TileAt(0).Owner());
    Frames(1);
    EXPECT_EQ(troop->Type(), 0);
    EXPECT_EQ(troop->MiniType(), 1);
    EXPECT_EQ(troop->Star(), 0);
    EXPECT_EQ(gm->LatestGunnerType(), 0);
    EXPECT_EQ(ShownPreview(), 0);
    SettleUI();
    EXPECT_EQ(ui->currState, UISTATE::NEW_TROOP);
}

TEST_F(RosterTest, FirstSummonIgnoresTheCode) {
    EXPECT_TRUE(gm->SummonCharacter(13));
    ASSERT_NE(TroopOn(0), nullptr);
    EXPECT_EQ(TroopOn(0)->Type(), 0);
    EXPECT_EQ(TroopOn(0)->MiniType(), 1);
}

TEST_F(RosterTest, AtLevelOneEveryRandomSummonIsAGunner) {
    gm->SetLatestGunnerType(0);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(gm->SummonCharacter(-1));
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(TroopOn(i), nullptr) << i;
        EXPECT_EQ(TroopOn(i)->Type(), 0) << i;
        EXPECT_EQ(TroopOn(i)->MiniType(), 1) << i;
    }
    EXPECT_EQ(TroopOn(8), nullptr);
}

TEST_F(RosterTest, AtLevelThreeGunnerAndBomberComeHalfEach) {
    gm->SetLevel(3);
    gm->SetLatestGunnerType(0);
    constexpr int DRAWS = 400;
    int bombers = 0;
    for (int n = 0; n < DRAWS; ++n) {
        ASSERT_TRUE(gm->SummonCharacter(-1));
        Character* c = TroopOn(0);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->Type() == 0 || c->Type() == 1) << c->Type();
        bombers += c->Type() == 1;
        Clear(0);
    }
    // For a fair half over 400 draws the share has a standard deviation of 0.025, so 0.08 leaves
    // just over three of them as room for chance.
    EXPECT_NEAR(static_cast<double>(bombers) / DRAWS, 0.5, 0.08);
    EXPECT_EQ(gm->LatestBomberType(), 0);  // the first Bomber was announced
}

TEST_F(RosterTest, CodeThirteenIsABomberOfTierThreeAnnouncedAtTierOne) {
    gm->SetLatestGunnerType(0);
    Put(0, 0, 1, 0);
    EXPECT_TRUE(gm->SummonCharacter(13));
    Character* c = TroopOn(1);
    ASSERT_NE(c, nullptr);
    // The code splits by six: 13 % 6 gives type 1 and 13 / 6 + 1 gives tier 3.
    EXPECT_EQ(c->Type(), 1);
    EXPECT_EQ(c->MiniType(), 3);
    EXPECT_EQ(c->Owner().name.rfind("Bomber3", 0), 0u) << c->Owner().name;
    EXPECT_EQ(gm->LatestBomberType(), 0);
    // The preview index is type times five plus the announced tier counted from 0, so a tier 3
    // Bomber still previews as 5.
    EXPECT_EQ(ShownPreview(), 1 * 5 + 0);
    SettleUI();
    EXPECT_EQ(ui->currState, UISTATE::NEW_TROOP);

    // Owned before: no second popup.
    preview->SetTroop(-1, 0);
    // The preview and the state now hold values a popup would overwrite, so finding both unchanged
    // after SettleUI shows that the second Bomber opened nothing.
    ui->currState = UISTATE::MENU;
    EXPECT_TRUE(gm->SummonCharacter(13));
    SettleUI();
    EXPECT_EQ(ShownPreview(), -1);
    EXPECT_EQ(ui->currState, UISTATE::MENU);
}

TEST_F(RosterTest, CodesMapToTypeAndTier) {
    gm->SetLatestGunnerType(0);
    struct Case {
        int code, type, tier;
    };
    // The codes run through six types per tier: 5 is the last type of tier 1, 6 starts tier 2, and
    // 29 is type 29 % 6 = 5 in tier 29 / 6 + 1 = 5.
    for (Case c : {Case{0, 0, 1}, Case{5, 5, 1}, Case{6, 0, 2}, Case{29, 5, 5}}) {
        ASSERT_TRUE(gm->SummonCharacter(c.code)) << c.code;
        Character* troop = TroopOn(0);
        ASSERT_NE(troop, nullptr) << c.code;
        EXPECT_EQ(troop->Type(), c.type) << c.code;
        EXPECT_EQ(troop->MiniType(), c.tier) << c.code;
        Clear(0);
    }
}

TEST_F(RosterTest, CodeWithoutATemplatePlacesNothingAndReportsFalse) {
    gm->SetLatestGunnerType(0);
    engine::Log::TakeSince();
    EXPECT_FALSE(gm->SummonCharacter(30));  // tier 6
    EXPECT_FALSE(gm->SummonCharacter(-7));
    EXPECT_EQ(TroopOn(0), nullptr);
    EXPECT_EQ(engine::Log::TakeSince().size(), 2u);
}

TEST_F(RosterTest, SummonGoesToTheFirstFreeTile) {
    gm->SetLatestGunnerType(0);
    Put(0, 0, 1, 0);
    Put(1, 0, 1, 0);
    Put(2, 0, 1, 0);
    // Leaves a gap at tile 3 behind an occupied tile 4: a search that started after the last troop
    // would pick tile 5.
    Put(4, 0, 1, 0);
    EXPECT_TRUE(gm->SummonCharacter(-1));
    EXPECT_NE(TroopOn(3), nullptr);
    EXPECT_EQ(TroopOn(5), nullptr);
}

struct FullCase {
    int level;
    int occupied;  // tiles 0 .. occupied - 1 hold troops
    bool room;
};

class BoardFullTest : public RosterTest, public ::testing::WithParamInterface<FullCase> {};

TEST_P(BoardFullTest, SummonNeedsAFreeOpenTile) {
    const FullCase c = GetParam();
    Load(c.level);
    gm->SetLatestGunnerType(0);
    for (int i = 0; i < c.occupied; ++i) Put(i, 0, 1, 0);
    EXPECT_EQ(gm->CanSummonCharacter(), c.room);
    EXPECT_EQ(gm->SummonCharacter(-1), c.room);
    int troops = 0;
    for (int i = 0; i < BOARD_TILE_COUNT; ++i) troops += TroopOn(i) != nullptr;
    EXPECT_EQ(troops, c.occupied + (c.room ? 1 : 0));
}

// Rows come in pairs around the number of open tiles: 13 at level 1, 14 at level 5 and 16 at level
// 15. One troop fewer leaves room; the full count refuses the summon.
INSTANTIATE_TEST_SUITE_P(Levels, BoardFullTest,
                         ::testing::Values(FullCase{1, 12, true}, FullCase{1, 13, false}, FullCase{5, 13, true},
                                           FullCase{5, 14, false}, FullCase{15, 15, true}, FullCase{15, 16, false}));

TEST_F(RosterTest, SurveyMarksLockedAndOccupiedTilesAndOwnedTypes) {
    Put(3, 2, 1, 0);
    std::vector<int> types;
    std::vector<bool> placed;
    bool haveSlot = false;
    gm->CheckLatest(types, placed, haveSlot);
    // Indexed by type: tile 3 holds type 2 at tier 1, and types with no troop stay at -1.
    EXPECT_EQ(types, (std::vector<int>{-1, -1, 1, -1, -1, -1}));
    ASSERT_EQ(placed.size(), 16u);
    // True means not usable: tile 3 is occupied, and 13 to 15 are still locked at level 1.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(placed[static_cast<size_t>(i)], i == 3 || i >= 13) << i;
    EXPECT_TRUE(haveSlot);
}

// ---- Selling ----

TEST(Refund, IsComputedInSinglePrecision) {
    struct Case {
        int totalBuy, star, refund;
    };
    // The refund is 130 per recruit counted, times star + 1. Seven recruits give 909 rather than
    // 910, because single-precision rounding falls just short and the fraction is cut. Zero or
    // negative totals refund 0.
    for (Case c : {Case{1, 0, 130}, Case{1, 1, 260}, Case{1, 2, 390}, Case{7, 0, 909}, Case{0, 0, 0}, Case{0, 2, 0},
                   Case{-3, 0, 0}})
        EXPECT_EQ(Roster::Refund(c.totalBuy, c.star), c.refund) << c.totalBuy << " star " << c.star;
}

TEST_F(RosterTest, SaleCreditsTheRefundAndShowsItForOneSecond) {
    gm->SetTotalBuy(1);
    gm->SetMoney(1000);
    Put(4, 3, 2, 2);
    gm->SellCharacter(TileAt(4));
    EXPECT_EQ(gm->Money(), 1390);
    EXPECT_EQ(TroopOn(4), nullptr);
    auto label = gm->levelController->uIRecycle;
    EXPECT_TRUE(label->Owner().ActiveSelf());
    EXPECT_EQ(label->coinText->text, "+390");
    // The default of -2 tells a key that was never written from the -1 that marks an empty tile.
    EXPECT_EQ(world.Prefs().GetInt(UserData::CharacterKey(4, 0), -2), -1);
    Frames(54);  // 0.9 s
    EXPECT_TRUE(label->Owner().ActiveSelf());
    Frames(12);
    EXPECT_FALSE(label->Owner().ActiveSelf());
}

// ---- Saved layout ----

TEST_F(RosterTest, SavedTroopComesBackWithItsStars) {
    Put(5, 2, 2, 1);
    gm->SaveCharacters();
    for (int i = 0; i < 16; ++i)
        for (int slot = 0; slot < 3; ++slot) {
            // Slots 0, 1 and 2 hold type, tier and star; an empty tile stores -1 in all three.
            int expected = i == 5 ? std::vector<int>{2, 2, 1}[static_cast<size_t>(slot)] : -1;
            EXPECT_EQ(world.Prefs().GetInt(UserData::CharacterKey(i, slot), -2), expected) << i << "-" << slot;
        }

    Load(1);  // a new stage re-creates the troops from the store
    Character* c = TroopOn(5);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Type(), 2);
    EXPECT_EQ(c->MiniType(), 2);
    EXPECT_EQ(c->Star(), 1);
    EXPECT_EQ(c->sniper->star, 1);
    int shown = 0;
    for (auto& icon : c->stars) {
        shown += icon->Owner().ActiveSelf();
        EXPECT_EQ(icon->sprite, "star-tier2");
    }
    // Stars count from 0, so star 1 lights two icons.
    EXPECT_EQ(shown, 2);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(i == 5 || TroopOn(i) == nullptr) << i;
}

TEST_F(RosterTest, HostileSavedRowsAreSkipped) {
    auto& prefs = world.Prefs();
    auto row = [&](int tile, int type, int tier, int star) {
        prefs.SetInt(UserData::CharacterKey(tile, 0), type);
        prefs.SetInt(UserData::CharacterKey(tile, 1), tier);
        prefs.SetInt(UserData::CharacterKey(tile, 2), star);
    };
    row(0, 9, 1, 0);   // no such type
    row(1, 0, 0, 0);   // no such tier
    row(2, 0, -1, 0);  // empty by its tier
    row(3, 1, 1, 7);   // star out of range: clamped
    // Type -5 counts as unknown, unlike the -1 of an empty tile.
    row(4, -5, 2, 0);
    row(5, 0, 1, -3);  // a negative star: clamped too
    engine::Log::TakeSince();
    Load(1);
    for (int i : {0, 1, 2, 4}) EXPECT_EQ(TroopOn(i), nullptr) << i;
    ASSERT_NE(TroopOn(3), nullptr);
    EXPECT_EQ(TroopOn(3)->Star(), 2);
    ASSERT_NE(TroopOn(5), nullptr);
    EXPECT_EQ(TroopOn(5)->Star(), 0);
    int unknown = 0, clamped = 0;
    for (auto& line : engine::Log::TakeSince()) {
        unknown += line.text.find("holds no known troop") != std::string::npos;
        clamped += line.level == engine::LogLevel::WARNING && line.text.find("star") != std::string::npos &&
                   line.text.find("clamped") != std::string::npos;
    }
    // Tiles 0, 1 and 4; tile 2 is passed over quietly as empty.
    EXPECT_EQ(unknown, 3);
    EXPECT_EQ(clamped, 2) << "each clamped star is named, as bad types and tiers are";
}

}  // namespace
}  // namespace game::test
