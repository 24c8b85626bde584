/*
 * Checks how a level number becomes a loaded stage and what happens to it from loading to winning.
 * Load replaces the previous stage, clears the fight's state, places the camera and connects tiles
 * and commander. FinishGame then starts a timed sequence that opens the win screen and raises the
 * level later. The fixtures keep one world per test, so what an earlier load leaves behind shows
 * up in the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/BoardWorld.h"
#include "game/board/BoardCamera.h"

namespace game::test {
namespace {

struct StageCase {
    int level, stage;
};
// Pairs sit on the stage borders. The first round has stages of 15, 20, 30 and 95 levels; from 161
// on each stage lasts 40 levels and the four repeat, so 161 to 200 is stage 1, 281 to 320 is stage
// 4 and 321 is stage 1 again.
constexpr StageCase STAGES[] = {{1, 1},   {15, 1},  {16, 2},  {35, 2},  {36, 3},  {65, 3},
                                {66, 4},  {160, 4}, {161, 1}, {200, 1}, {201, 2}, {240, 2},
                                {241, 3}, {281, 4}, {320, 4}, {321, 1}, {480, 4}, {481, 1}};

TEST(StageTable, MapsLevelsToTheFourStages) {
    for (StageCase c : STAGES) EXPECT_EQ(GameManager::StageForLevel(c.level), c.stage) << "level " << c.level;
}

class LevelLoadTest : public BoardWorld {
protected:
    // More than one controller after a load would mean that the old stage is still there.
    int StageControllers() { return static_cast<int>(world.FindObjectsOfType<LevelController>(true).size()); }
};

TEST_F(LevelLoadTest, LoadsTheStageOfTheLevel) {
    // The levels lie on both sides of stage borders and are loaded one after another in the same
    // world, so a load has to remove its predecessor.
    for (int level : {15, 16, 35, 36, 65, 66, 160, 161, 200, 201, 320, 321}) {
        Load(level);
        const int stage = GameManager::StageForLevel(level);
        EXPECT_EQ(gm->TempLevel(), stage) << level;
        ASSERT_TRUE(gm->environment) << level;
        // rfind with position 0 tests for a prefix, so the object's name may carry more text after
        // the stage number.
        EXPECT_EQ(gm->environment->name.rfind("Stage" + std::to_string(stage), 0), 0u) << gm->environment->name;
        EXPECT_EQ(gm->environment->GetTransform().Parent(), gm->objectParent.Get());
        EXPECT_EQ(StageControllers(), 1) << "the previous stage is gone at level " << level;
        EXPECT_EQ(gm->levelController->Owner().GetComponent<LevelController>(), gm->levelController.Get());
    }
}

TEST_F(LevelLoadTest, EveryLoadClearsTheFightState) {
    for (int round = 0; round < 2; ++round) {  // the same level again as well
        gm->SetTempMoney(500);
        gm->SetTempKill(12);
        gm->SetIsGameplay(true);
        Load(3);
        EXPECT_EQ(gm->TempMoney(), 0);
        EXPECT_EQ(gm->TempKill(), 0);
        EXPECT_FALSE(gm->IsGameplay());
    }
}

TEST_F(LevelLoadTest, PutsTheCameraInTheBoardView) {
    // Moves the camera away first, so that the load has to bring it back.
    gm->cam->Owner().GetTransform().SetPosition({0, 30, -5});
    Load(1);
    const engine::Transform& t = gm->cam->Owner().GetTransform();
    EXPECT_EQ(t.Position(), BoardCamera::POSITION);
    const engine::Vec3 e = t.EulerAngles();
    EXPECT_NEAR(e.x, BoardCamera::EULER.x, 1e-3f);
    EXPECT_NEAR(e.y, BoardCamera::EULER.y, 1e-3f);
    EXPECT_NEAR(e.z, BoardCamera::EULER.z, 1e-3f);
}

TEST_F(LevelLoadTest, StageSetUpWiresTheBoardAndTheCommander) {
    Load(1);
    LevelController& stage = *gm->levelController;
    ASSERT_EQ(stage.tiles.size(), 16u);
    ASSERT_EQ(board->tiles.size(), 16u);
    // The index has to agree in four places: the tile's value, its name, the board's own reference
    // and the stored position. A mix-up in one of them would put troops on the wrong tile.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(stage.tiles[static_cast<size_t>(i)]->value, i);
        EXPECT_EQ(stage.tiles[static_cast<size_t>(i)]->Owner().name, "Tile" + std::to_string(i));
        EXPECT_TRUE(board->tiles[static_cast<size_t>(i)] == stage.tiles[static_cast<size_t>(i)]);
        EXPECT_EQ(board->allPos[static_cast<size_t>(i)], TileSpot(i));
    }
    ASSERT_TRUE(stage.player);
    EXPECT_EQ(stage.player->Owner().GetTransform().Parent(), stage.playerTower.Get());
    EXPECT_TRUE(stage.zombieList.empty());

    // The reference tests false once its object is destroyed, which shows that the old commander
    // is really gone. The frame after the change gives the removal time to finish.
    engine::Ref<Player> first = stage.player;
    stage.ChangeCharacter(0);
    Frames(1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(stage.player);
    EXPECT_EQ(stage.playerTower->GetTransform().ChildCount(), 1u);
    stage.ChangeCharacter(7);  // no such commander: the current one stays
    EXPECT_TRUE(stage.player);
}

TEST_F(LevelLoadTest, MissingStageTemplateLeavesNoStage) {
    Load(1);
    // Replaces the stage's template with one that yields a null object. Level 20 belongs to stage
    // 2, so the load runs into it.
    world.Resources().RegisterPrefab("Prefabs/Stages/Stage2", [] { return std::shared_ptr<engine::GameObject>(); });
    Load(20);
    EXPECT_FALSE(gm->levelController);
    // The old stage is removed even though no new one takes its place.
    EXPECT_EQ(StageControllers(), 0);
    EXPECT_FALSE(gm->IsGameplay());
}

TEST_F(LevelLoadTest, WinSequencePaysOpensTheWinScreenAndAdvancesTheLevel) {
    Load(15);
    gm->SetTotalBuy(0);
    gm->FinishGame();
    // Level 15 is the last of stage 1 and pays 10000 more than the 200 to 240 of level 14 in the
    // next test.
    EXPECT_GE(gm->TempMoney(), 10200);
    EXPECT_LE(gm->TempMoney(), 10240);
    Frames(200);  // 3.33 s
    EXPECT_EQ(gm->Level(), 15);
    EXPECT_NE(ui->currState, UISTATE::WIN);
    // 220 frames at 60 per second are 3.67 s: the win screen is open but the level has not moved
    // yet. The 40 frames after that bring it to 4.33 s.
    Frames(20);  // past 3.5 s
    EXPECT_EQ(ui->currState, UISTATE::WIN);
    EXPECT_EQ(gm->Level(), 15);
    Frames(40);  // past 4 s
    EXPECT_EQ(gm->Level(), 16);
}

TEST_F(LevelLoadTest, StartingTheWinSequenceAgainRunsItOnce) {
    Load(14);
    gm->FinishGame();
    Frames(60);
    // The second call comes one second into the first sequence. Paying twice would give at least
    // 400, and advancing twice would end at level 16.
    gm->FinishGame();
    EXPECT_GE(gm->TempMoney(), 200);
    EXPECT_LE(gm->TempMoney(), 240);
    Frames(300);
    EXPECT_EQ(gm->Level(), 15);
}

TEST_F(LevelLoadTest, QuitSavesTheBoard) {
    Load(1);
    Put(7, 4, 3, 1);
    world.Quit();
    // A new store reads the folder again, so the values must have reached the disk. The default of
    // -2 differs from the expected values and exposes a missing key.
    engine::PreferenceStore stored(folder.Path());
    EXPECT_EQ(stored.GetInt(UserData::CharacterKey(7, 0), -2), 4);
    EXPECT_EQ(stored.GetInt(UserData::CharacterKey(7, 1), -2), 3);
    EXPECT_EQ(stored.GetInt(UserData::CharacterKey(7, 2), -2), 1);
}

}  // namespace
}  // namespace game::test
