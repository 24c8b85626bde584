/*
 * Puts a commander on its tower, feeds it pointer events and checks what reaches the zombies, the
 * magazine, the ammo text and the list of sounds. A test creates the commander first, then sets
 * the upgrade levels, then fills the magazine, because the magazine size depends on the bullet
 * level. From there a press leads to a search for a target and a shot some frames later, so the
 * tests step frames before they look. Some tests call the search and the shot directly to get
 * between the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/combat/CommanderTemplates.h"
#include "engine/render/MeshRenderer.h"
#include "game/WeaponWorld.h"
#include "game/combat/Bullet.h"
#include "game/combat/Player.h"

namespace game::weapon_test {
namespace {

using engine::Vec3;

const Vec3 TOWER_TOP{-6.4f, 6.7f, 4.5f};
const engine::Vec2 FINGER{540, 900};
constexpr int SKIN_DEFAULT = 0, SKIN_ION = 1, SKIN_AGENT = 2, SKIN_FLAMETHROWER = 3;
constexpr int SETTLE_FRAMES = 16;  // a quarter second: the shot's animation has fired and ended

class CommanderTest : public WeaponWorld {
protected:
    // The commander of skin `index`, cloned onto the tower as a stage places it.
    Player& Commander(int index) {
        auto tower = world.CreateObject("Tower");
        tower->GetTransform().SetPosition(TOWER_TOP);
        // A yaw of 180 turns forward from +z to -z, the side where the zombies at negative z
        // stand.
        tower->GetTransform().SetEulerAngles({0, 180, 0});
        auto clone = world.Instantiate(*gm->skins.at(static_cast<size_t>(index)).Lock(), tower.get());
        // The helpers below work on this member, so this method has to run before them; a second
        // call makes them follow the new commander.
        commander = clone->GetComponentShared<Player>();
        return *commander;
    }
    // The arguments go damage, reload, bullet. Call it before FillMagazine, or the magazine is
    // sized by the old bullet level.
    void Upgrades(int damage, int reload, int bullet) {
        gm->SetTempDmgUpgrade(damage);
        gm->SetTempRldUpgrade(reload);
        gm->SetTempBltUpgrade(bullet);
    }
    // What the round start does to the magazine.
    void FillMagazine() {
        // The count comes first, the maximum is copied from it, and the text is written last so
        // that it shows both.
        commander->SetBullet();
        commander->maxBullet = commander->bullet;
        commander->WriteAmmo();
    }
    void Down() {
        // The event is only queued here; the frame that follows delivers it.
        world.GetInput().QueuePointer(engine::Input::PointerEvent::DOWN, FINGER);
        Frames(1);
    }
    void Up() {
        world.GetInput().QueuePointer(engine::Input::PointerEvent::UP, FINGER);
        Frames(1);
    }
    // A tap as the console's `tap` gives it, then time for the shot.
    void Tap() {
        Down();
        Up();
        Frames(SETTLE_FRAMES);
    }
    std::string AmmoText() const { return commander->ammo->text; }

    std::shared_ptr<Player> commander;
};

// ---- The four types ----

struct TypeCase {
    const char* name;
    int skin;
    int damageLevel, bulletLevel;
    float damage;
    int magazine;
    int rounds;
    SFX sound;
    const char* bullet;
};

class CommanderTypeTest : public CommanderTest, public ::testing::WithParamInterface<TypeCase> {};

// Checks one whole shot against a row of the table. For AGENT without upgrades the magazine goes
// from 9 to 7, the text reads "7/9", and the zombie takes a single hit of 56.
TEST_P(CommanderTypeTest, EachTypeFiresByItsOwnFormulas) {
    const TypeCase& c = GetParam();
    Player& player = Commander(c.skin);
    Upgrades(c.damageLevel, 0, c.bulletLevel);
    FillMagazine();
    EXPECT_EQ(player.bullet, c.magazine);
    DamageProbe& zombie = Zombie({0, 0, -20});
    // Reading the sounds and dropping the result empties the list, so the later comparison sees
    // the shot's alone.
    Sounds();
    Down();
    Frames(2);
    // Comparing the whole list checks the damage and also that there was just one hit.
    EXPECT_EQ(zombie.hits, std::vector<float>{c.damage});
    EXPECT_FLOAT_EQ(player.gunDamage, c.damage);
    EXPECT_EQ(player.bullet, c.magazine - c.rounds);
    EXPECT_EQ(AmmoText(), std::to_string(c.magazine - c.rounds) + "/" + std::to_string(c.magazine));
    EXPECT_EQ(Sounds(), std::vector<std::string>{Name(c.sound)});
    EXPECT_EQ(Named(c.bullet).size(), 1u);
    EXPECT_FALSE(player.enemy.Alive());
}

// Upgrades do not weigh the same for each type: damage level 3 takes DEFAULT from 28 to 34 but
// FLAMETHROWER from 2 to 11, and bullet level 2 adds two rounds to the first (9 to 11) and four to
// the second (48 to 52). AGENT spends two rounds on one hit of double the DEFAULT damage.
INSTANTIATE_TEST_SUITE_P(
    Types, CommanderTypeTest,
    ::testing::Values(TypeCase{"DefaultNoUpgrades", SKIN_DEFAULT, 0, 0, 28, 9, 1, SFX::GUN, "Bullet"},
                      TypeCase{"DefaultUpgraded", SKIN_DEFAULT, 3, 2, 34, 11, 1, SFX::GUN, "Bullet"},
                      TypeCase{"FlamethrowerNoUpgrades", SKIN_FLAMETHROWER, 0, 0, 2, 48, 1, SFX::GUN, "Bullet"},
                      TypeCase{"FlamethrowerUpgraded", SKIN_FLAMETHROWER, 3, 2, 11, 52, 1, SFX::GUN, "Bullet"},
                      TypeCase{"AgentNoUpgrades", SKIN_AGENT, 0, 0, 56, 9, 2, SFX::AGENTSHOT, "Bullet"},
                      TypeCase{"IonUpgraded", SKIN_ION, 3, 2, 34, 11, 1, SFX::IONSHOT, "BulletIon"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Presses ----

TEST_F(CommanderTest, PressesOutsidePlayDoNothing) {
    Player& player = Commander(SKIN_DEFAULT);
    DamageProbe& zombie = Zombie({0, 0, -20});
    gm->SetIsGameplay(false);
    Tap();
    // The finger is left down, so isHold would still be true here if the press had been accepted.
    Down();
    EXPECT_TRUE(zombie.hits.empty());
    EXPECT_FALSE(player.isHold);
}

TEST_F(CommanderTest, SearchPicksTheZombieNearestTheOriginAndKeepsTheEarlierOnATie) {
    Commander(SKIN_DEFAULT);
    // Measured from the origin the zombies stand at 40, 14.1, 14.1 and 20, so the two tied ones
    // beat the middle one and creation order has to decide between them.
    DamageProbe& farthest = Zombie({0, 0, -40});
    DamageProbe& tiedFirst = Zombie({-10, 0, -10});
    DamageProbe& tiedSecond = Zombie({10, 0, -10});
    DamageProbe& middle = Zombie({0, 0, -20});
    Tap();
    EXPECT_EQ(tiedFirst.hits.size(), 1u);
    EXPECT_TRUE(tiedSecond.hits.empty());
    EXPECT_TRUE(farthest.hits.empty());
    EXPECT_TRUE(middle.hits.empty());
    EXPECT_TRUE(commander->hitColliders.front().Is(tiedFirst.Owner().GetComponent<engine::Collider>()));
}

TEST_F(CommanderTest, NearestZombieOutOfReachBlocksTheShot) {
    Player& player = Commander(SKIN_DEFAULT);
    // With the view narrowed, the zombie behind is about 10.2 from the origin and the one ahead
    // 30, so the search settles on the one that cannot be shot.
    player.viewAngle = 60;
    DamageProbe& behind = Zombie({-6.4f, 0, 8});  // nearest the origin, but behind the tower's facing
    DamageProbe& ahead = Zombie({0, 0, -30});
    Tap();
    EXPECT_TRUE(behind.hits.empty());
    EXPECT_TRUE(ahead.hits.empty()) << "the nearest one is the only candidate";
    EXPECT_EQ(player.bullet, player.maxBullet);
}

TEST_F(CommanderTest, ShotWhoseRayMissesSpendsNoRound) {
    Player& player = Commander(SKIN_DEFAULT);
    DamageProbe& zombie = Zombie({0, 0, -20});
    // Passes the new positions on to physics, which the search and the ray work with.
    Sync();
    // Searching by hand, without a press, leaves room to move the target before the shot.
    player.GetEnemyInRange(player.Owner().GetTransform().Position(), player.viewDistance);
    ASSERT_TRUE(player.enemy.Alive());
    // Six units sideways takes the zombie out of the line on which it was found.
    zombie.Owner().GetTransform().SetPosition({6, 0, -20});
    Sync();
    Sounds();
    const int before = player.bullet;
    player.Shoot();
    EXPECT_EQ(player.bullet, before);
    EXPECT_TRUE(zombie.hits.empty());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(Named("Bullet").empty());
}

TEST_F(CommanderTest, IonShotsAlternateMuzzlesStartingWithTheSecond) {
    Player& player = Commander(SKIN_ION);
    Zombie({0, 0, -20});
    // With both muzzles in one place the alternation could not be seen, so this has to hold first.
    ASSERT_NE(Vec3::Distance(player.muzzle->GetTransform().Position(), player.muzzle2->GetTransform().Position()), 0);
    // Three shots show the first switch and also the return to the second muzzle.
    std::vector<engine::GameObject*> expected = {player.muzzle2.Get(), player.muzzle.Get(), player.muzzle2.Get()};
    for (engine::GameObject* muzzle : expected) {
        Sync();
        player.GetEnemyInRange(player.Owner().GetTransform().Position(), player.viewDistance);
        player.Shoot();
        auto bullets = Named("BulletIon");
        ASSERT_FALSE(bullets.empty());
        // Checked right after the shot with no frame between, while the bullet is still at its
        // muzzle.
        ExpectNear(bullets.back()->GetTransform().Position(), muzzle->GetTransform().Position());
        Frames(SETTLE_FRAMES);  // the bullet flies off and the animation ends
    }
}

// Exact frame counts: FRAME is 1/64 s and the fire rate 8 frames.
TEST_F(CommanderTest, FlamethrowerFiresTwiceOnAFreshPressThenEveryFireRateWhileHeld) {
    Player& player = Commander(SKIN_FLAMETHROWER);
    player.fireRate = 0.125f;
    DamageProbe& zombie = Zombie({0, 0, -20});
    Frames(10);  // the finger has been up longer than the fire rate
    Down();
    EXPECT_EQ(zombie.hits.size(), 2u) << "once for the press, once for the full timer";
    // 32 frames hold four fire rates of 8 frames, so the two hits of the press become six.
    Frames(32);
    EXPECT_EQ(zombie.hits.size(), 6u);
    Up();
    // The same span with the finger up must add nothing.
    Frames(32);
    EXPECT_EQ(zombie.hits.size(), 6u);
}

// ---- Magazine and reload ----

struct ReloadCase {
    const char* name;
    int reloadLevel;
    float seconds;
};

class CommanderReloadTest : public CommanderTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(CommanderReloadTest, EmptyMagazineReloadsForItsUpgradedTime) {
    const ReloadCase& c = GetParam();
    Player& player = Commander(SKIN_DEFAULT);
    // Bullet level 1 makes the magazine 10 rounds.
    Upgrades(1, c.reloadLevel, 1);
    FillMagazine();
    // Only the current count is lowered; the maximum stays 10, so one shot starts the reload.
    player.bullet = 1;
    Zombie({0, 0, -20});
    Sounds();
    Down();
    Frames(1);  // the shot's event
    EXPECT_EQ(player.bullet, 0);
    EXPECT_FALSE(player.canShot);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"GUN", "RELOAD"}));
    EXPECT_EQ(player.animator->CurrentState(), "Reload");
    EXPECT_EQ(AmmoText(), "0/10");

    // Brackets the reload time: at level 0 the commander must still be blocked after 2.00 s and
    // ready after 2.10 s.
    RunFor(c.seconds - 0.05);
    EXPECT_FALSE(player.canShot);
    RunFor(0.1);
    EXPECT_TRUE(player.canShot);
    EXPECT_EQ(player.bullet, 10);
    EXPECT_EQ(player.maxBullet, 10);
    EXPECT_EQ(AmmoText(), "10/10");
    EXPECT_NE(player.animator->CurrentState(), "Reload");
}

// Each level takes 0.05 s off: 2.05 - 1 * 0.05 = 2.0 and 2.05 - 25 * 0.05 = 0.8.
INSTANTIATE_TEST_SUITE_P(Levels, CommanderReloadTest,
                         ::testing::Values(ReloadCase{"Level0", 0, 2.05f}, ReloadCase{"Level1", 1, 2.0f},
                                           ReloadCase{"Level25", 25, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommanderTest, PressesWhileReloadingOnlyRemindAndTheSoundOnlyOnce) {
    Player& player = Commander(SKIN_DEFAULT);
    Upgrades(1, 1, 1);
    FillMagazine();
    player.bullet = 1;
    DamageProbe& zombie = Zombie({0, 0, -20});
    Tap();
    ASSERT_FALSE(player.canShot);
    // Drops the sounds of the shot and of the reload's own start, so the RELOAD counted below is
    // the reminder's.
    Sounds();
    // A tap lasts 18 frames, so three take about 0.84 s and all land inside the 2 s reload.
    for (int i = 0; i < 3; i++) Tap();
    EXPECT_EQ(zombie.hits.size(), 1u) << "only the shot that emptied the magazine";
    EXPECT_EQ(player.clickSound, 3);
    EXPECT_EQ(Count("RELOAD"), 1);
    EXPECT_EQ(Named("Reload").size(), 3u) << "every press shows the reminder";

    RunFor(2.1);
    ASSERT_TRUE(player.canShot);
    EXPECT_EQ(player.clickSound, 0);
    player.bullet = 1;
    Tap();  // empties it again
    Sounds();
    Tap();
    EXPECT_EQ(Count("RELOAD"), 1) << "a new reload reminds with the sound again";
}

TEST_F(CommanderTest, AgentsLastSingleRoundStillFiresAndTheMagazineReadsZero) {
    Player& player = Commander(SKIN_AGENT);
    Upgrades(0, 0, 2);  // 11 rounds: five double shots leave one
    FillMagazine();
    DamageProbe& zombie = Zombie({0, 0, -20});
    for (int i = 0; i < 5; i++) Tap();
    ASSERT_EQ(player.bullet, 1);
    // The count runs 11, 9, 7, 5, 3, 1, and this sixth shot must stop at 0 and not at -1.
    Tap();
    EXPECT_EQ(zombie.hits.size(), 6u);
    EXPECT_EQ(player.bullet, 0);
    EXPECT_EQ(AmmoText(), "0/11");
    EXPECT_FALSE(player.canShot);
}

// ---- Templates and balance ----

// The names of the visible parts of a model, sorted.
std::vector<std::string> Parts(const engine::GameObject& root) {
    // Inactive parts are included and repeats are kept. Sorting makes the comparison independent
    // of the order in which the parts hang in the model.
    std::vector<std::string> names;
    for (auto* mesh : root.GetComponentsInChildren<engine::MeshRenderer>(true)) names.push_back(mesh->Owner().name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(CommanderTest, EverySkinIsACommanderOfItsTypeReadyForARound) {
    // Listed in the order of the SKIN_ indices, since a skin's index picks the commander.
    const PLAYER_TYPE types[] = {PLAYER_TYPE::DEFAULT, PLAYER_TYPE::ION, PLAYER_TYPE::AGENT, PLAYER_TYPE::FLAMETHROWER};
    ASSERT_EQ(gm->skins.size(), 4u);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(content::CommanderTemplates::Path(i));
        auto tpl = gm->skins[static_cast<size_t>(i)].Lock();
        ASSERT_NE(tpl, nullptr);
        auto* player = tpl->GetComponent<Player>();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->playerType, types[i]);
        ASSERT_TRUE(player->muzzle.Alive());
        ASSERT_TRUE(player->muzzle2.Alive());
        auto* animator = tpl->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        for (const char* state : {"Idle", "Shoot", "Reload"}) EXPECT_TRUE(animator->HasState(state)) << state;
        ASSERT_TRUE(player->ammo.Alive());
        EXPECT_FALSE(player->ammo->Owner().GetTransform().Parent()->ActiveSelf()) << "shown by the round start";
        EXPECT_EQ(player->ammo->text, std::to_string(player->bullet) + "/" + std::to_string(player->maxBullet));
        // The look differs: no two commanders are built from the same parts.
        for (int j = 0; j < i; j++) EXPECT_NE(Parts(*tpl), Parts(*gm->skins[static_cast<size_t>(j)].Lock()));
    }
}

// The FLAMETHROWER fires from its search, the others from their "Shoot" event.
TEST_F(CommanderTest, EveryCommanderFiresOncePerPress) {
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        Player& player = Commander(i);
        DamageProbe& zombie = Zombie({0, 0, -20.0f - static_cast<float>(i)});
        // Half a point is below the smallest damage in the type table, the 2 of FLAMETHROWER.
        zombie.health = 0.5f;  // the first hit downs it, so the next commander meets a fresh one
        Down();
        Up();
        Frames(SETTLE_FRAMES);
        EXPECT_EQ(zombie.hits.size(), 1u) << "a press fires exactly once";
        // The old commander must be gone before the next press, or both would answer it.
        world.Destroy(player.Owner());
        Frames(1);
    }
}

struct KillCase {
    const char* name;
    int skin;
    int taps;
};

class CommanderBalanceTest : public CommanderTest, public ::testing::WithParamInterface<KillCase> {};

// Level 1 must fall to the commander alone: its zombies have 50 health.
TEST_P(CommanderBalanceTest, LevelOneZombieFallsToAFewTapsAtUpgradeOne) {
    const KillCase& c = GetParam();
    // DEFAULT hits for 28 without upgrades and 34 at level 3, so one tap leaves some of the 50
    // health and the second finishes it. AGENT's 56 is already enough for a single tap.
    Commander(c.skin);
    Upgrades(1, 1, 1);
    FillMagazine();
    DamageProbe& zombie = Zombie({0, 0, -20});
    zombie.health = 50;
    int taps = 0;
    // The limit of 20 ends the loop for a commander that never hits, and the count below then
    // fails the test.
    while (zombie.health > 0 && taps < 20) {
        Tap();
        taps++;
    }
    EXPECT_EQ(taps, c.taps);
}

INSTANTIATE_TEST_SUITE_P(Skins, CommanderBalanceTest,
                         ::testing::Values(KillCase{"Default", SKIN_DEFAULT, 2}, KillCase{"Ion", SKIN_ION, 2},
                                           KillCase{"Agent", SKIN_AGENT, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::weapon_test
