#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "content/MainScene.h"
#include "game/RoundWorld.h"
#include "game/ui/PauseHook.h"
#include "game/ui/UIMenu.h"

namespace game::test {
namespace {

// Stands in for the pause dialog: counts the messages the HUD sends it.
class PauseProbe : public engine::Behaviour<PauseProbe> {
public:
    static constexpr const char* TYPE_NAME = "PauseProbe";
    bool OnMessage(std::string_view name, const std::any&) override {
        if (name == "Init") inits++;
        else if (name == "EnableUI") opens++;
        else return false;
        return true;
    }
    int inits = 0;
    int opens = 0;
};

class HudTest : public RoundWorld {
protected:
    void StartLevel(int level) {
        Load(level);
        QuietSpawners();
        gm->StartRound();
        ui->gameplay->SetActive(true);
        Frames(1);
    }
    void Kill(int n) {
        for (int i = 0; i < n; ++i) Clone(0).Owner().SendMessage("AddDamage", 1.0e6f);
    }
    float Bar() { return hud->fill->fillAmount; }
    engine::GameObject* PauseDialog() { return ui->canvas->GetTransform().Find(PauseHook::SCREEN_NAME); }
};

TEST_F(HudTest, CaptionNamesTheWaveAndTheTutorialShowsInOneLevelOnly) {
    Load(7);
    gm->SetTutorial(true);
    hud->EnableUI();
    EXPECT_EQ(hud->level->text, "wave 7");
    EXPECT_TRUE(hud->tutorial->ActiveSelf());
    EXPECT_FALSE(gm->Tutorial());
    hud->EnableUI();
    EXPECT_FALSE(hud->tutorial->ActiveSelf());
}

TEST_F(HudTest, BarIsFullAtTheStartAndEmptyAtTheKillTarget) {
    StartLevel(1);
    Stage().maxSpawn = 4;
    Clone(1);  // keeps the round from being won
    Frames(1);
    EXPECT_FLOAT_EQ(Bar(), 1);
    Kill(1);
    Frames(1);
    EXPECT_FLOAT_EQ(Bar(), 0.75f);
    Kill(3);
    Frames(1);
    EXPECT_FLOAT_EQ(Bar(), 0);
    Kill(2);  // mini-bosses past the target
    Frames(1);
    EXPECT_FLOAT_EQ(Bar(), 0) << "the bar stops at empty";
}

TEST_F(HudTest, HordeCounterFollowsEveryKillAndTheClockRuns) {
    Load(1);
    QuietSpawners();
    gm->StartHordeRound();
    ui->gameplayHorde->SetActive(true);
    ui->UIState(UISTATE::INGAME_HORDE);
    Settle();
    EXPECT_EQ(hordeHud->kills->text, "Kills: 0");
    Kill(3);
    EXPECT_EQ(hordeHud->kills->text, "Kills: 3");
    Seconds(65);
    EXPECT_EQ(hordeHud->timer->text, "1:05");
    EXPECT_EQ(UIGameplayHorde::ClockText(3599.9f), "59:59");
    EXPECT_EQ(UIGameplayHorde::ClockText(-4), "0:00");
}

TEST_F(HudTest, HomeLeavesTheHordeWithoutAResult) {
    Load(1);
    QuietSpawners();
    gm->StartHordeRound();
    ui->gameplayHorde->SetActive(true);
    Frames(1);
    NukeButton().SetActive(true);
    Kill(2);
    Sounds();
    hordeHud->home->Click();
    EXPECT_FALSE(gm->IsGameplay());
    EXPECT_FALSE(NukeButton().ActiveSelf());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ACCEPT"});
    Settle();
    EXPECT_NE(ui->currState, UISTATE::RESULT);
    EXPECT_EQ(gm->HighestKills(), 0) << "an abandoned horde keeps no record";
}

TEST_F(HudTest, PauseWithoutADialogStopsTimeAndTheSameButtonResumes) {
    StartLevel(1);
    hud->pause->Click();
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0);
    EXPECT_EQ(PauseDialog(), nullptr);
    const double before = world.GetTime().time;
    Seconds(1);
    EXPECT_DOUBLE_EQ(world.GetTime().time, before) << "game time stands still";
    hud->pause->Click();
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1);
}

TEST_F(HudTest, PauseOpensTheDialogInitialisingItOnce) {
    world.Resources().RegisterPrefab("Prefabs/UI/Pause", [] {
        auto root = std::make_shared<engine::GameObject>(PauseHook::SCREEN_NAME);
        root->AddComponent<PauseProbe>();
        return root;
    });
    Load(1);
    QuietSpawners();
    gm->StartHordeRound();
    ui->gameplayHorde->SetActive(true);
    Frames(1);
    hordeHud->pause->Click();
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0);
    engine::GameObject* dialog = PauseDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->ActiveInHierarchy());
    auto* probe = dialog->GetComponent<PauseProbe>();
    EXPECT_EQ(probe->inits, 1);
    EXPECT_EQ(probe->opens, 1);

    // The dialog resumes by itself, then the player pauses again.
    world.GetTime().timeScale = 1;
    dialog->SetActive(false);
    hordeHud->pause->Click();
    EXPECT_EQ(PauseDialog(), dialog) << "cloned once";
    EXPECT_TRUE(dialog->ActiveInHierarchy());
    EXPECT_EQ(probe->inits, 1);
    EXPECT_EQ(probe->opens, 2);
}

// ---- The real game ----

// The whole scene as a player starts it: the HUDs come from the game's own screens.
class RealHudTest : public ::testing::Test {
protected:
    static constexpr double STEP = 0.1;
    void SetUp() override {
        world = std::make_unique<engine::World>(engine::WorldOptions{.dataFolder = folder.Path(), .seed = 3});
        content::MainScene::Build(*world);
        scope = std::make_unique<engine::World::Scope>(*world);
        ui = world->FindObjectOfType<UIManager>();
        for (int i = 0; i < 2000 && !ui->StartupFinished(); i++) world->Step(STEP);
        ASSERT_TRUE(ui->StartupFinished());
        world->Step(STEP);
        gm = GameManager::Instance();
    }
    void TearDown() override {
        scope.reset();
        world.reset();
    }
    PrefsTestFolder folder;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::World::Scope> scope;
    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(RealHudTest, BothHudsAreWired) {
    auto normal = ui->uiGameplay.Lock();
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(normal->level.Alive());
    EXPECT_TRUE(normal->fill.Alive());
    EXPECT_TRUE(normal->tutorial.Alive());
    EXPECT_TRUE(normal->pause.Alive());
    auto horde = ui->uiGameplayHorde.Lock();
    ASSERT_NE(horde, nullptr);
    EXPECT_TRUE(horde->kills.Alive());
    EXPECT_TRUE(horde->timer.Alive());
    EXPECT_TRUE(horde->home.Alive());
    EXPECT_TRUE(horde->pause.Alive());
}

TEST_F(RealHudTest, LevelOnePlaysToTheWinScreen) {
    ui->uiMenu->Play();
    for (int i = 0; i < 10; i++) world->Step(STEP);
    ASSERT_EQ(ui->currState, UISTATE::INGAME);
    auto hud = ui->uiGameplay.Lock();
    EXPECT_TRUE(hud->Owner().ActiveInHierarchy());
    EXPECT_EQ(hud->level->text, "wave 1");
    EXPECT_TRUE(hud->tutorial->ActiveSelf()) << "a new save shows the tutorial";
    EXPECT_FLOAT_EQ(hud->fill->fillAmount, 1);
    LevelController* stage = gm->levelController.Get();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->maxSpawn, 17);
    // Every zombie falls the moment it shows up.
    for (int i = 0; i < 2400 && ui->currState != UISTATE::WIN; i++) {
        for (Enemy* e : world->FindObjectsOfType<Enemy>())
            if (!e->IsDead()) e->Owner().SendMessage("AddDamage", 1.0e6f);
        world->Step(STEP);
    }
    EXPECT_EQ(ui->currState, UISTATE::WIN);
    EXPECT_EQ(gm->TempKill(), 17);
    EXPECT_EQ(stage->currSpawn, 17);
    EXPECT_FLOAT_EQ(hud->fill->fillAmount, 0);
    for (int i = 0; i < 10; i++) world->Step(STEP);
    EXPECT_EQ(gm->Level(), 2);
}

}  // namespace
}  // namespace game::test
