/*
 * Runs zombies in a loaded round and checks how they walk, take damage, die and end the round.
 * Damage mostly arrives as an "AddDamage" message, lowers the health, shows the bar and, at zero,
 * starts the death, which the game manager gm counts and, in a horde round, pays for. The tests
 * then step the world by seconds or frames, because walking, blood and the removal of the body
 * need time to pass, whereas counters and flags change at once. Many tests add a second zombie so
 * that a kill does not finish the round under test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/RoundWorld.h"
#include "game/combat/ZombieBlood.h"

namespace game::test {
namespace {

using engine::Vec3;

// Starts each test in a running round with quiet spawners, so the zombies on the field are those
// the test makes itself.
class EnemyTest : public RoundWorld {
protected:
    void SetUp() override {
        Load(1);
        QuietSpawners();
        gm->StartRound();
        Seconds(0.6);  // the camera has moved; no spawn yet
    }
    // Sets health and maxHealth together, since the bar shows their ratio; changing one alone
    // would start the zombie with a wrong fill. The default spot is 20 units back on z, and
    // zombies walk toward +z.
    Enemy& Zombie(float health, Vec3 at = {0, 0, -20}) {
        Enemy& e = Clone(0, at);
        e.SetHealth(health);
        e.maxHealth = health;
        return e;
    }
    // Goes through the message by name, so the tests also cover the handler's lookup and its
    // reading of the argument.
    static void Hit(Enemy& e, float damage) { e.Owner().SendMessage("AddDamage", damage); }
    // The fill image's parent is the object switched on and off, so its own active flag is read,
    // not that of the fill.
    static bool BarShown(const Enemy& e) { return e.fillHealth->Owner().GetTransform().Parent()->ActiveSelf(); }
    static Vec3 At(const Enemy& e) { return e.Owner().GetTransform().Position(); }
};

TEST_F(EnemyTest, WalksForwardOnGameTimeOnlyWhilePlayRuns) {
    Enemy& zombie = Zombie(50);
    zombie.speed = 3;
    Seconds(1);
    // At speed 3 the zombie goes from -20 to -17 in one second. The tolerance of 0.06 allows 0.02
    // s of walking for frame rounding.
    EXPECT_NEAR(At(zombie).z, -17, 0.06f);
    EXPECT_NEAR(At(zombie).x, 0, 1e-4f);

    world.GetTime().timeScale = 0;
    Seconds(1);
    EXPECT_NEAR(At(zombie).z, -17, 0.06f) << "paused";
    world.GetTime().timeScale = 1;

    // The bar has to be visible first, or finding it hidden after play stops would prove nothing.
    Hit(zombie, 10);
    EXPECT_TRUE(BarShown(zombie));
    gm->SetIsGameplay(false);
    const Vec3 stopped = At(zombie);
    Seconds(1);
    EXPECT_EQ(At(zombie), stopped);
    EXPECT_FALSE(BarShown(zombie)) << "play stopped: the bar goes";
}

TEST_F(EnemyTest, BarIsHiddenUntilTheFirstHitThenFollowsTheHealth) {
    Enemy& zombie = Zombie(80);
    EXPECT_FALSE(BarShown(zombie));
    Hit(zombie, 20);
    EXPECT_TRUE(BarShown(zombie));
    EXPECT_FLOAT_EQ(zombie.Health(), 60);
    Seconds(0.3);
    // 60 of 80 health is 0.75. The 0.3 s before this gives the fill time to reach its new value.
    EXPECT_NEAR(zombie.fillHealth->fillAmount, 0.75f, 1e-4f);
    Frames(2);
    auto* blood = zombie.Owner().GetTransform().Find("Zombie_Blood");
    ASSERT_NE(blood, nullptr) << "each hit bleeds on the zombie";
    EXPECT_NEAR(blood->GetTransform().Position().y, At(zombie).y + 2, 1e-3f);
}

TEST_F(EnemyTest, AHitToExactlyZeroKillsAndCountsOnce) {
    Enemy& zombie = Zombie(30);
    Clone(1);  // a second zombie keeps the round going
    Hit(zombie, 10);
    // 30 - 10 - 20 is exactly 0, so the death check must include zero and not wait for negative
    // health.
    Hit(zombie, 20);
    EXPECT_TRUE(zombie.IsDead());
    EXPECT_EQ(gm->TempKill(), 1);
    EXPECT_EQ(gm->totalZombie, 1);
    EXPECT_EQ(gm->TempMoney(), 0) << "a normal round pays at its end, not per kill";

    Hit(zombie, 50);  // a troop whose shot was already on its way
    EXPECT_EQ(gm->TempKill(), 1);
    EXPECT_EQ(gm->totalZombie, 1);
    // A hit on a dead zombie is ignored altogether: health stays at 0 and does not drop to -50.
    EXPECT_FLOAT_EQ(zombie.Health(), 0);
}

TEST_F(EnemyTest, DeathLooksTheDeadThenTheAnimationRemovesIt) {
    Enemy& zombie = Zombie(10);
    Clone(1);
    engine::GameObject& object = zombie.Owner();
    // The world destroys the zombie later in this test, which leaves the plain references
    // dangling. The Ref can still be asked whether the object lives.
    engine::Ref<engine::GameObject> ref(&object);
    Hit(zombie, 15);
    EXPECT_FALSE(zombie.col->Enabled());
    EXPECT_FALSE(BarShown(zombie));
    EXPECT_TRUE(zombie.coinGO->ActiveSelf());
    EXPECT_EQ(zombie.anim->CurrentState(), Enemy::DIE_STATE);
    // Body parts take the die colour. The coin's parts and the bar's two quads keep their own, and
    // the shadow must stay translucent.
    for (auto* part : object.GetComponentsInChildren<engine::MeshRenderer>()) {
        const bool barOrCoin = part->Owner().GetTransform().Parent() == zombie.coinGO.Get() ||
                               part->Owner().name == "Back" || part->Owner().name == "Bar";
        if (part->shadow) {
            EXPECT_LT(part->color.a, 1) << "the shadow stays a shadow, not a part of the body";
        } else if (!barOrCoin) {
            EXPECT_EQ(part->color, zombie.dieMaterial) << part->Owner().name;
        }
    }
    const Vec3 fell = At(zombie);
    // Stops 0.1 s short of the animation's end, then steps 0.2 s across it, so removal is tied to
    // DIE_SECONDS within that window.
    Seconds(content::ZombieParts::DIE_SECONDS - 0.1);
    ASSERT_TRUE(ref.Alive());
    EXPECT_EQ(At(zombie), fell) << "the dead stand still";
    Seconds(0.2);
    EXPECT_FALSE(ref.Alive()) << "the end of \"Die\" removes the zombie";
    // Both clones are still listed although one is gone, so code that walks zombieList must expect
    // entries whose zombie no longer exists.
    EXPECT_EQ(Stage().zombieList.size(), 2u) << "the list is never pruned by a death";
}

TEST_F(EnemyTest, HordeKillPaysFiftyAndRedrawsTheCounter) {
    gm->SetIsGameplay(false);
    gm->StartHordeRound();
    // Starting the horde round comes after the fixture quieted the spawners, so they are held back
    // again here to keep the kill count exact.
    for (auto& s : Stage().spawnner) s->canSpawn = false;
    Enemy& first = Zombie(5);
    Enemy& second = Zombie(5);
    Zombie(5);
    Hit(first, 5);
    // The repeated hit on a dead zombie must not pay again: two kills at 50 each make 100.
    Hit(first, 5);
    Hit(second, 9);
    EXPECT_EQ(gm->TempMoney(), 100);
    EXPECT_EQ(gm->TempKill(), 2);
    EXPECT_EQ(hordeHud->kills->text, "Kills: 2");
}

TEST_F(EnemyTest, EnteringTheFinishZoneLosesTheRound) {
    // Starts 3 units before the finish point, so at speed 10 it arrives after about 0.3 s, well
    // within the second stepped below.
    Enemy& zombie = Zombie(50, FINISH_POINT + Vec3{0, -1, -3});
    zombie.speed = 10;
    Clone(1);
    Seconds(1);
    EXPECT_FALSE(gm->IsGameplay());
    EXPECT_TRUE(Stage().roundOver);
    EXPECT_TRUE(zombie.Owner().ActiveInHierarchy()) << "the zombie stays on the field";
    // The round is lost at once, but the lose screen comes later, so the world has to settle
    // before the screen is checked.
    Settle();
    EXPECT_EQ(ui->currState, UISTATE::LOSE);
}

TEST_F(EnemyTest, OtherTriggersAreIgnored) {
    auto gate = world.CreateObject("Gate", &Stage().Owner());
    gate->tag = "Sell";
    gate->GetTransform().SetPosition({0, 1, -17});
    auto box = gate->AddComponent<engine::BoxCollider>();
    box->size = {10, 2, 1};
    box->isTrigger = true;
    Enemy& zombie = Zombie(50);
    zombie.speed = 10;
    // At speed 10 this covers 6 units, from z -20 to about -14, beyond the gate's far face at
    // -16.5. The overlap has therefore happened before the round is checked.
    Seconds(0.6);
    EXPECT_LT(At(zombie).z, -8) << "walked through";
    EXPECT_TRUE(gm->IsGameplay());
}

TEST_F(EnemyTest, ADeadZombieNeverReachesTheBase) {
    Enemy& zombie = Zombie(5, FINISH_POINT + Vec3{0, -1, -3});
    zombie.speed = 10;
    Clone(1);
    // Killed before any time passes. Alive, it would reach the zone in about 0.3 s, so one second
    // is enough to show that it does not.
    Hit(zombie, 5);
    Seconds(1);
    EXPECT_TRUE(gm->IsGameplay());
}

TEST_F(EnemyTest, ABombAfterPlayStoppedStillKillsAndCounts) {
    Enemy& zombie = Zombie(20);
    Clone(1);
    gm->SetIsGameplay(false);
    // Stopping play halts walking but does not block damage, so this kill still counts.
    Hit(zombie, 25);
    EXPECT_TRUE(zombie.IsDead());
    EXPECT_EQ(gm->TempKill(), 1);
}

TEST_F(EnemyTest, BadDamageIsRefusedWithALogLine) {
    Enemy& zombie = Zombie(20);
    // Empties the log first, so that lines from loading and starting the round are not counted
    // below.
    engine::Log::TakeSince();
    zombie.Owner().SendMessage("AddDamage", std::string("ten"));
    // NaN must be refused before the subtraction: it would turn the health into NaN, which never
    // compares as zero or less.
    zombie.AddDamage(std::numeric_limits<float>::quiet_NaN());
    zombie.Owner().SendMessage("AddDamage", 5.0);  // a double still counts
    EXPECT_FLOAT_EQ(zombie.Health(), 15);
    int lines = 0;
    for (const auto& line : engine::Log::TakeSince()) lines += line.text.find("Enemy") != std::string::npos;
    // One line for the string and one for NaN; the double is accepted without a line and takes 20
    // down to 15.
    EXPECT_EQ(lines, 2);
}

TEST_F(EnemyTest, NukeDeathLooksAlikeButCountsNothing) {
    gm->SetIsGameplay(false);
    gm->StartHordeRound();
    Enemy& zombie = Zombie(50);
    // DieNuke skips the damage path: health stays at 50, and neither the kill count nor
    // totalZombie moves, yet the horde payment is still made. No time is stepped, so the spawners
    // cannot disturb these numbers.
    zombie.DieNuke();
    EXPECT_TRUE(zombie.IsDead());
    EXPECT_FALSE(zombie.col->Enabled());
    EXPECT_TRUE(zombie.coinGO->ActiveSelf());
    EXPECT_EQ(zombie.anim->CurrentState(), Enemy::DIE_STATE);
    EXPECT_FLOAT_EQ(zombie.Health(), 50);
    EXPECT_EQ(gm->TempKill(), 0);
    EXPECT_EQ(gm->totalZombie, 1);
    EXPECT_EQ(gm->TempMoney(), 50) << "a horde kill pays, whatever killed it";
}

TEST_F(EnemyTest, BloodTakesTheColourOfTheZombieItIsOn) {
    // Registered before the first hit so that the hit uses this two-layer effect, whose different
    // alphas show whether tinting overwrites them.
    world.Resources().RegisterPrefab("Prefabs/VFX/Zombie_Blood", [] {
        auto root = std::make_shared<engine::GameObject>("Zombie_Blood");
        root->AddComponent<engine::ParticleSystem>()->startColor = {1, 0, 0, 1};
        auto mist = Child(*root, "Mist");
        mist->AddComponent<engine::ParticleSystem>()->startColor = {1, 0, 0, 0.5f};
        root->AddComponent<ZombieBlood>();
        return root;
    });
    Enemy& zombie = Zombie(50);
    const engine::Color skin = zombie.render->color;
    // A hit of 1 leaves the zombie alive, so its colour is still the skin and not the die colour
    // when the blood copies it.
    Hit(zombie, 1);
    Frames(6);
    auto* blood = zombie.Owner().GetTransform().Find("Zombie_Blood");
    ASSERT_NE(blood, nullptr);
    auto* tint = blood->GetComponent<ZombieBlood>();
    ASSERT_EQ(tint->bloodVFX.size(), 2u);
    EXPECT_EQ(tint->bloodVFX[0]->startColor, skin);
    const engine::Color mist = tint->bloodVFX[1]->startColor;
    EXPECT_EQ(mist.r, skin.r);
    EXPECT_FLOAT_EQ(mist.a, 0.5f) << "a layer keeps its own alpha";
}

}  // namespace
}  // namespace game::test
