/*
 * Checks how the board opens its tiles by level and how troops are dragged, merged, moved and sold
 * on it. Each board test loads a stage first, since the tiles come with it, then places troops
 * directly and reads the result back from the tiles, the board's drag state, the money or the
 * saved prefs. Drags are queued as pointer events and played one per frame, so the game's own
 * input and ray handling decides the outcome. The last test needs no world and asks the rules
 * directly which screens allow board play.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/BoardWorld.h"
#include "game/board/BoardRules.h"

namespace game::test {
namespace {

// ---- Open and locked tiles ----

struct OpenCase {
    int level;
    int openTiles;  // tiles 0 .. openTiles - 1 are open
    int labelTile;  // the next tile to open, shown with its label; -1 for none
    const char* label;
};

class CheckTileTest : public BoardWorld, public ::testing::WithParamInterface<OpenCase> {};

// At level 1, tiles 0 to 12 are open, tile 13 is visible but locked with its label, and tiles 14
// and 15 are hidden.
TEST_P(CheckTileTest, OpensTilesByLevelAndLabelsTheNextOne) {
    const OpenCase c = GetParam();
    Load(c.level);
    for (int i = 0; i < BOARD_TILE_COUNT; ++i) {
        Tile& tile = TileAt(i);
        const bool open = i < c.openTiles;
        const bool labelled = i == c.labelTile;
        EXPECT_EQ(tile.Owner().ActiveSelf(), open || labelled) << "tile " << i;
        // The flag reads the other way round from its name: it is true while the tile is still
        // locked.
        EXPECT_EQ(tile.isUnlock, !open) << "tile " << i;
        EXPECT_EQ(tile.textWave->Owner().ActiveSelf(), labelled) << "tile " << i;
        if (labelled) {
            EXPECT_EQ(tile.textWave->text, c.label);
            EXPECT_EQ(tile.meshRenderer->color, gm->padColor[3]);
        }
    }
}

// Levels 4 and 5, and 14 and 15, sit on either side of a threshold: reaching the wave named on the
// label opens that tile. With all 16 open, labelTile is -1, which matches no index, so the empty
// label is never compared.
INSTANTIATE_TEST_SUITE_P(Levels, CheckTileTest,
                         ::testing::Values(OpenCase{1, 13, 13, "Reach Wave 5"}, OpenCase{4, 13, 13, "Reach Wave 5"},
                                           OpenCase{5, 14, 14, "Reach Wave 10"}, OpenCase{7, 14, 14, "Reach Wave 10"},
                                           OpenCase{14, 15, 15, "Reach Wave 15"}, OpenCase{15, 16, -1, ""},
                                           OpenCase{90, 16, -1, ""}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// ---- Drag and drop through real pointer frames ----

class DragTest : public BoardWorld {
protected:
    // Level 1 leaves tiles 0 to 12 open, so the tests can use those freely.
    void SetUp() override { Load(1); }
    // A point outside the camera's view fails the test but still returns (0, 0), because the fatal
    // ASSERT macros can't be used in a function that returns a value.
    engine::Vec2 Ground(engine::Vec3 at) {
        auto p = ScreenOf(at);
        EXPECT_TRUE(p.has_value());
        return p.value_or(engine::Vec2{});
    }
    // Tile i must hold a troop, as the pointer is used without a check.
    engine::Vec3 TroopPosition(int i) { return TroopOn(i)->Owner().GetTransform().Position(); }
    float SellScale() { return gm->levelController->recycle->GetTransform().LocalScale().x; }
    engine::Vec2 ButtonCentre() { return {150, 150}; }  // canvas and screen share 1080 x 1920 here
};

TEST_F(DragTest, TroopFollowsThePointerAndMovesToAnEmptyTile) {
    Character* troop = Put(0, 0, 1, 0);
    Press(ScreenOfTile(0));
    MoveTo(Ground({-2, 0, 6}));  // over tile 8, beyond tile 4
    const engine::Vec3 held = troop->Owner().GetTransform().Position();
    EXPECT_NEAR(held.x, -2, 0.05f);
    EXPECT_NEAR(held.z, 6, 0.05f);
    EXPECT_EQ(held.y, 0);
    EXPECT_TRUE(board->isSell);
    Release();
    EXPECT_EQ(TroopOn(8), troop);
    EXPECT_EQ(TroopOn(0), nullptr);
    // The drop must also reparent the troop, which Put created as a child of tile 0.
    EXPECT_EQ(&troop->Owner().GetTransform().Parent()->GetComponent<Tile>()->Owner(), &TileAt(8).Owner());
    EXPECT_EQ(TroopPosition(8), board->allPos[8]);
    EXPECT_FALSE(board->isSell);
    EXPECT_FALSE(board->tile);
    EXPECT_FALSE(board->tempTile);
    // Written through at once.
    EXPECT_EQ(world.Prefs().GetInt(UserData::CharacterKey(8, 0), -2), 0);
    // The fallback of -2 tells a key that was never written from the stored -1 of an emptied tile.
    EXPECT_EQ(world.Prefs().GetInt(UserData::CharacterKey(0, 0), -2), -1);
}

TEST_F(DragTest, DropOnItsOwnTileAfterCrossingAnotherStaysHome) {
    Character* troop = Put(0, 0, 1, 0);
    Press(ScreenOfTile(0));
    MoveTo(ScreenOfTile(1));
    EXPECT_TRUE(board->tempTile.Is(&TileAt(1)));
    MoveTo(ScreenOfTile(0));
    // Coming back over the source clears the remembered tile; otherwise the release would move the
    // troop to tile 1.
    EXPECT_FALSE(board->tempTile);
    Release();
    EXPECT_EQ(TroopOn(0), troop);
    EXPECT_EQ(TroopPosition(0), board->allPos[0]);
}

TEST_F(DragTest, ReleaseOffTheBoardGoesHomeOrToTheLastEmptyTileCrossed) {
    Character* first = Put(0, 0, 1, 0);
    Drag(ScreenOfTile(0), Ground({-6, 0, 2}));  // straight off the side, over no other tile
    EXPECT_EQ(TroopOn(0), first);
    EXPECT_EQ(TroopPosition(0), board->allPos[0]);

    Press(ScreenOfTile(0));
    MoveTo(ScreenOfTile(1));
    MoveTo(Ground({0, 0, -3}));  // off the front edge after crossing tile 1
    Release();
    EXPECT_EQ(TroopOn(1), first);
    EXPECT_EQ(TroopOn(0), nullptr);
}

TEST_F(DragTest, DropOnADifferentTroopNeverSwaps) {
    Character* gunner = Put(0, 0, 1, 0);
    Character* bomber = Put(1, 1, 1, 0);
    Drag(ScreenOfTile(0), ScreenOfTile(1));
    Frames(1);
    EXPECT_EQ(TroopOn(0), gunner);
    EXPECT_EQ(TroopOn(1), bomber);
    EXPECT_EQ(gunner->Star(), 0);
    EXPECT_EQ(bomber->Star(), 0);
}

// The troop already on the target tile survives and goes from star 0 to 1, while the dragged one
// leaves the board.
TEST_F(DragTest, DropOnAnEqualTroopMerges) {
    Put(0, 0, 1, 0);
    Character* target = Put(5, 0, 1, 0);
    Drag(ScreenOfTile(0), ScreenOfTile(5));
    Frames(1);
    EXPECT_EQ(TroopOn(0), nullptr);
    EXPECT_EQ(TroopOn(5), target);
    EXPECT_EQ(target->Star(), 1);
    EXPECT_EQ(world.Prefs().GetInt(UserData::CharacterKey(5, 2), -2), 1);
}

TEST_F(DragTest, DragHighlightsTheSourceAndTheEqualTroopsOnly) {
    Put(0, 0, 1, 0);
    Put(5, 0, 1, 0);
    Put(6, 0, 1, 1);  // same type and tier, other star
    Put(7, 1, 1, 0);  // other type
    Press(ScreenOfTile(0));
    // Rests off the pad: the first row is centred at z 2 and its colliders are 1.8 deep, so they
    // begin at z 1.1.
    MoveTo(Ground({1, 0, 0.5f}));
    EXPECT_EQ(TileAt(0).meshRenderer->color, gm->padColor[1]);
    EXPECT_EQ(TileAt(5).meshRenderer->color, gm->padColor[2]);
    EXPECT_NE(TileAt(6).meshRenderer->color, gm->padColor[2]);
    EXPECT_NE(TileAt(7).meshRenderer->color, gm->padColor[2]);
    Release();
    for (int i : {0, 5, 6, 7}) EXPECT_EQ(TileAt(i).meshRenderer->color, gm->padColor[0]) << "tile " << i;
}

TEST_F(DragTest, SellAreaGrowsDuringADragAndShrinksAfter) {
    Put(0, 0, 1, 0);
    EXPECT_EQ(SellScale(), 0);
    Press(ScreenOfTile(0));
    // z 1 is just past the edge of tile 0, so no other tile is crossed.
    MoveTo(Ground({-2, 0, 1}), 2);
    Frames(40);
    EXPECT_FLOAT_EQ(SellScale(), 1);
    // No rest is needed here, as the 40 frames above already let the area grow.
    Release(0);
    Frames(40);
    EXPECT_FLOAT_EQ(SellScale(), 0);
}

TEST_F(DragTest, DropOnTheSellAreaSellsTheTroop) {
    gm->SetTotalBuy(1);
    gm->SetMoney(50);
    Put(0, 0, 1, 0);
    // The straight path passes over empty tiles such as tile 4, yet the sale must win over a move
    // to the last one crossed.
    Drag(ScreenOfTile(0), Ground(SELL_AREA_POSITION));
    // The sale pays 130 with a total buy of 1: 50 + 130 = 180.
    EXPECT_EQ(gm->Money(), 180);
    EXPECT_EQ(TroopOn(0), nullptr);
    EXPECT_EQ(world.Prefs().GetInt(UserData::CharacterKey(0, 0), -2), -1);
}

TEST_F(DragTest, EmptySourceSellsAndMovesNothing) {
    gm->SetTotalBuy(1);
    gm->SetMoney(50);
    Character* troop = Put(1, 0, 1, 0);
    Drag(ScreenOfTile(0), Ground(SELL_AREA_POSITION));
    // Dragging from empty tile 2 onto an occupied one must neither move nor merge the troop there.
    Drag(ScreenOfTile(2), ScreenOfTile(1));
    EXPECT_EQ(gm->Money(), 50);
    EXPECT_EQ(TroopOn(1), troop);
    EXPECT_EQ(troop->Star(), 0);
}

TEST_F(DragTest, ReleaseOverAButtonEndsTheDragWithoutADrop) {
    gm->SetTotalBuy(1);
    Character* troop = Put(0, 0, 1, 0);
    Press(ScreenOfTile(0));
    // Crossing empty tile 1 first matters: a release off the board would move the troop there, but
    // one over a button must send it home.
    MoveTo(ScreenOfTile(1));
    MoveTo(ButtonCentre());
    Release();
    EXPECT_EQ(TroopOn(0), troop);
    EXPECT_EQ(TroopOn(1), nullptr);
    EXPECT_EQ(TroopPosition(0), board->allPos[0]);
    EXPECT_FALSE(board->isSell);
    EXPECT_FALSE(board->tile);
    Frames(40);
    EXPECT_FLOAT_EQ(SellScale(), 0);
    // A fresh press starts a new drag from the tile under it.
    Drag(ScreenOfTile(0), ScreenOfTile(2));
    EXPECT_EQ(TroopOn(2), troop);
}

TEST_F(DragTest, NothingHappensDuringAFightOrOffTheBoardScreens) {
    Character* troop = Put(0, 0, 1, 0);
    gm->SetIsGameplay(true);
    Press(ScreenOfTile(0));
    MoveTo(ScreenOfTile(1));
    // Checked while the pointer is still down, to show the troop was never lifted rather than
    // lifted and returned.
    EXPECT_EQ(troop->Owner().GetTransform().Position(), board->allPos[0]);
    Release();
    EXPECT_EQ(TroopOn(0), troop);
    EXPECT_FALSE(board->tile);

    gm->SetIsGameplay(false);
    ui->currState = UISTATE::SHOP;
    Drag(ScreenOfTile(0), ScreenOfTile(1));
    EXPECT_EQ(TroopOn(0), troop);
    EXPECT_FALSE(board->tile);

    // The same drag works on a board screen, which shows that the screen alone blocked the one
    // before.
    ui->currState = UISTATE::UPGRADE;
    Drag(ScreenOfTile(0), ScreenOfTile(1));
    EXPECT_EQ(TroopOn(1), troop);
}

TEST_F(DragTest, LockedTileTakesNoTroop) {
    Character* troop = Put(12, 0, 1, 0);
    Drag(ScreenOfTile(12), ScreenOfTile(13));  // tile 13 shows "Reach Wave 5" but stays locked
    EXPECT_EQ(TroopOn(12), troop);
    EXPECT_EQ(TroopOn(13), nullptr);
}

TEST(BoardScreens, AreTheMenusAndTheirOverlays) {
    const std::vector<UISTATE> board = {UISTATE::MENU, UISTATE::MENU_HORDE, UISTATE::NEW_TROOP, UISTATE::UPGRADE,
                                        UISTATE::BASE};
    // Walks the numeric values up to BUY_TROOP, so a state added after it would go unchecked
    // unless this bound moves too.
    for (int s = 0; s <= static_cast<int>(UISTATE::BUY_TROOP); ++s) {
        auto state = static_cast<UISTATE>(s);
        bool expected = std::find(board.begin(), board.end(), state) != board.end();
        EXPECT_EQ(BoardRules::IsBoardScreen(state), expected) << s;
    }
}

}  // namespace
}  // namespace game::test
