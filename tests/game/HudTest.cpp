/*
 * Checks the heads-up displays of the normal and the horde round in two ways. HudTest sets up a
 * round by hand with quiet spawners and clones the enemies it kills, so kill counts and bar values
 * are exact. RealHudTest starts the whole scene and steps it as play would, covering wiring,
 * tutorial, winning and pausing. Displays that follow the round's state are read after a frame has
 * run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/RoundWorld.h"
#include "game/ScreenTestWorld.h"
#include "game/combat/LevelController.h"
#include "game/combat/Player.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIPause.h"

namespace game::test {
namespace {

class HudTest : public RoundWorld {
protected:
    // The spawners are quieted before the round starts, so that the enemies a test clones are the
    // ones that count. The last frame lets the HUD take up the round's state.
    void StartLevel(int level) {
        Load(level);
        QuietSpawners();
        gm->StartRound();
        ui->gameplay->SetActive(true);
        Frames(1);
    }
    // The damage goes through SendMessage, as for a hit in play, and 1.0e6 is meant to exceed an
    // enemy's health. No frame is run here; the caller decides when the HUD updates.
    void Kill(int n) {
        for (int i = 0; i < n; ++i) Clone(0).Owner().SendMessage("AddDamage", 1.0e6f);
    }
    float Bar() { return hud->fill->fillAmount; }
};

TEST_F(HudTest, CaptionNamesTheWaveAndTheTutorialShowsInOneLevelOnly) {
    Load(7);
    // Showing the card uses the flag up: the first EnableUI displays it and clears Tutorial, so
    // the second one hides it.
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
    // With a kill target of 4, one kill leaves 1 - 1/4 = 0.75 of the bar and four leave nothing.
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
    // Six kills against a target of 4 would give 1 - 6/4 = -0.5 without a lower limit.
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
    // No frame is stepped after the kills, so the label has to change with the kill itself,
    // whereas the bar above is read after a frame.
    EXPECT_EQ(hordeHud->kills->text, "Kills: 3");
    Seconds(65);
    EXPECT_EQ(hordeHud->timer->text, "1:05");
    // Fractions are cut, not rounded: 3599.9 stays 59:59 instead of becoming 60:00. A negative
    // time is shown as zero.
    EXPECT_EQ(UIGameplayHorde::ClockText(3599.9f), "59:59");
    EXPECT_EQ(UIGameplayHorde::ClockText(-4), "0:00");
}

TEST_F(HudTest, HomeLeavesTheHordeWithoutAResult) {
    Load(1);
    QuietSpawners();
    gm->StartHordeRound();
    ui->gameplayHorde->SetActive(true);
    Frames(1);
    // Switched on first, so that finding it off later is the work of the home button.
    NukeButton().SetActive(true);
    Kill(2);
    // Discards the sounds made so far, leaving the click's own sound for the comparison below.
    Sounds();
    hordeHud->home->Click();
    EXPECT_FALSE(gm->IsGameplay());
    EXPECT_FALSE(NukeButton().ActiveSelf());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ACCEPT"});
    Settle();
    EXPECT_NE(ui->currState, UISTATE::RESULT);
    // Two kills would have beaten the old record of 0 had the round been counted.
    EXPECT_EQ(gm->HighestKills(), 0) << "an abandoned horde keeps no record";
}

// ---- The real game ----

// The whole scene as a player starts it: the HUDs come from the game's own screens.
class RealHudTest : public screens::ScreenTestWorld {
protected:
    static constexpr double STEP = 0.1;
    // Set in the constructor because it runs before SetUp, so the values are in place when the
    // world starts. A fixed seed is used to keep the run repeatable.
    RealHudTest() {
        frame = STEP;
        seed = 3;
    }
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
    // Ten steps of 0.1 s give one second for the deferred screen change.
    for (int i = 0; i < 10; i++) world->Step(STEP);
    ASSERT_EQ(ui->currState, UISTATE::INGAME);
    auto hud = ui->uiGameplay.Lock();
    EXPECT_TRUE(hud->Owner().ActiveInHierarchy());
    EXPECT_EQ(hud->level->text, "wave 1");
    EXPECT_TRUE(hud->tutorial->ActiveSelf()) << "a new save shows the tutorial";
    EXPECT_FLOAT_EQ(hud->fill->fillAmount, 1);
    LevelController* stage = gm->levelController.Get();
    ASSERT_NE(stage, nullptr);
    // The kill target of level one; the final kill count and the empty bar below depend on it.
    EXPECT_EQ(stage->maxSpawn, 17);
    // Every zombie falls the moment it shows up.
    for (int i = 0; i < 2400 && ui->currState != UISTATE::WIN; i++) {
        // The enemies are looked up anew each step because more appear as the round goes on. The
        // IsDead check keeps a fallen one that is still in the scene from being hit again. The
        // loop gives up after 2400 steps, which is 240 s of game time.
        for (Enemy* e : world->FindObjectsOfType<Enemy>())
            if (!e->IsDead()) e->Owner().SendMessage("AddDamage", 1.0e6f);
        world->Step(STEP);
    }
    EXPECT_EQ(ui->currState, UISTATE::WIN);
    EXPECT_EQ(gm->TempKill(), 17);
    EXPECT_EQ(stage->currSpawn, 17);
    EXPECT_FLOAT_EQ(hud->fill->fillAmount, 0);
    // The level goes up a little after the win screen opens, so the round needs another second.
    for (int i = 0; i < 10; i++) world->Step(STEP);
    EXPECT_EQ(gm->Level(), 2);
}

// The first level's card is put away by a tap on it; the round goes on.
TEST_F(RealHudTest, ATapOnTheFirstLevelsCardPutsItAway) {
    ui->uiMenu->Play();
    for (int i = 0; i < 10; i++) world->Step(STEP);
    auto hud = ui->uiGameplay.Lock();
    ASSERT_TRUE(hud->tutorial->ActiveInHierarchy());
    auto* card = hud->tutorial->GetComponent<engine::Button>();
    ASSERT_NE(card, nullptr) << "the card takes the tap";
    card->Click();
    EXPECT_FALSE(hud->tutorial->ActiveSelf());
    EXPECT_TRUE(hud->Owner().ActiveInHierarchy());
    EXPECT_EQ(ui->currState, UISTATE::INGAME);
}

// "TAP TO FIRE!" stays until the commander has really fired, then leaves for good.
TEST_F(RealHudTest, TheFireHintLeavesOnceTheCommanderHasFired) {
    ui->uiMenu->Play();
    for (int i = 0; i < 10; i++) world->Step(STEP);
    auto hud = ui->uiGameplay.Lock();
    ASSERT_TRUE(hud->tutorial->ActiveSelf());
    Player* player = gm->levelController->player.Get();
    ASSERT_NE(player, nullptr);
    // A full magazine is the reference: the first drop below it proves a shot was fired.
    const int full = player->maxBullet;
    // Taps on the field: early ones find no zombie in range and fire nothing.
    auto tap = [&] {
        const engine::Vec2 at{540, 1500};  // on the road, clear of the card
        // Press and release go into separate steps, so the game sees the finger down for one whole
        // step.
        world->GetInput().QueuePointer(engine::Input::PointerEvent::DOWN, at);
        world->Step(STEP);
        world->GetInput().QueuePointer(engine::Input::PointerEvent::UP, at);
        world->Step(STEP);
    };
    int taps = 0;
    // A round of this loop takes 2 + 20 steps, or 2.2 s, which gives zombies time to come into
    // range between taps. 200 taps limit the wait to 440 s.
    for (; taps < 200 && player->bullet == full; taps++) {
        EXPECT_TRUE(hud->tutorial->ActiveSelf()) << "no shot yet, tap " << taps;
        tap();
        for (int i = 0; i < 20; i++) world->Step(STEP);
    }
    ASSERT_LT(player->bullet, full) << "the commander never fired";
    world->Step(STEP);
    EXPECT_FALSE(hud->tutorial->ActiveSelf());
    // Through the reload and the refill the hint stays gone.
    for (int i = 0; i < 30; i++) tap();
    // Another 20 s pass, so a hint tied merely to a full magazine would come back and be caught.
    for (int i = 0; i < 200; i++) world->Step(STEP);
    EXPECT_FALSE(hud->tutorial->ActiveSelf());
}

TEST_F(RealHudTest, HordePauseStopsTheGameAndOpensTheDialog) {
    gm->StartHordeRound();
    ui->UIState(UISTATE::INGAME_HORDE);
    for (int i = 0; i < 5; i++) world->Step(STEP);
    auto hud = ui->uiGameplayHorde.Lock();
    ASSERT_TRUE(hud->Owner().ActiveInHierarchy());
    hud->pause->Click();
    EXPECT_FLOAT_EQ(world->GetTime().timeScale, 0);
    auto* dialog = ui->canvas->GetComponentInChildren<UIPause>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Owner().ActiveInHierarchy());
    // A time scale of 0 must hold the clock, so ten more steps may not move this value.
    const float survived = gm->HordeTimer();
    for (int i = 0; i < 10; i++) world->Step(STEP);
    EXPECT_FLOAT_EQ(gm->HordeTimer(), survived) << "the horde clock stands still";
}

}  // namespace
}  // namespace game::test
