/*
 * Sets one troop on the origin, puts damage probes around it and checks what its weapon does with
 * them. Two styles are used: some tests let simulated frames run the whole cycle of cooldown,
 * search, aim and shot, while others call GetEnemyInRange() and then Shoot() by hand, so that the
 * state can be inspected or changed between the two. The world, the play flag and the sound
 * manager come from the WeaponWorld fixture, and reading Sounds() or the log also empties it, so a
 * test drains them just before the step it measures. The closing tests leave the simulation aside
 * and compare weapon objects with the tier table, its balance limits and the muzzle, bomb and
 * flame wiring.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/combat/WeaponValues.h"
#include "game/WeaponWorld.h"
#include "game/board/TroopType.h"
#include "game/combat/Bomb.h"
#include "game/combat/Bullet.h"

namespace game::weapon_test {
namespace {

using engine::Vec3;

constexpr float PI = 3.14159265f;
const Vec3 POST{0, 0, 0};  // where the test troops stand, facing -Z

// Standing `distance` ahead of POST, `degrees` off the troop's facing.
Vec3 Ahead(float distance, float degrees = 0) {
    // Zero degrees lies on -Z and positive angles swing towards +X. Ahead(10, 90), for example,
    // gives x = 10 and z close to 0, which is square to the troop's side.
    const float a = degrees * PI / 180;
    return {distance * std::sin(a), 0, -distance * std::cos(a)};
}

// Adds nothing to the fixture but gives the plain tests a suite of their own. The parameterised
// fixtures derive from WeaponWorld separately, because gtest does not let TEST_F and TEST_P share
// a suite.
class WeaponTest : public WeaponWorld {};

// ---- Damage ----

enum class SHOT { GUN, BOMB, FLAME };

// Expected damage is base + 3 * (star - 1): from 10, star 0 gives 7, star 1 leaves 10 and star 2
// gives 13.
struct StarCase {
    const char* name;
    SHOT shot;
    int star;
    float damage;  // from a base of 10
};

class WeaponStarTest : public WeaponWorld, public ::testing::WithParamInterface<StarCase> {};

TEST_P(WeaponStarTest, StarBonusIsThreePerStarAroundTheBase) {
    const StarCase& c = GetParam();
    TroopSetup setup;
    setup.star = c.star;
    switch (c.shot) {
        case SHOT::GUN: Troop<Gunner>(POST, setup); break;
        case SHOT::BOMB: Troop<Bazooka>(POST, setup); break;
        case SHOT::FLAME: Troop<Flamethrower>(POST, setup); break;
    }
    DamageProbe& zombie = Zombie(Ahead(10));
    RunFor(1.5);  // cooldown, shot and, for a bomb, its flight
    // Must be an ASSERT, because front() on an empty vector is undefined and the test has to stop
    // here if nothing was hit.
    ASSERT_FALSE(zombie.hits.empty());
    // Compares the first hit alone, since 1.5 seconds leave room for more than one shot at a fire
    // rate of 0.5.
    EXPECT_FLOAT_EQ(zombie.hits.front(), c.damage);
}

// The last argument turns each case's name into the test's name, so names must be unique within
// the suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Stars, WeaponStarTest,
    ::testing::Values(StarCase{"GunStar0", SHOT::GUN, 0, 7}, StarCase{"GunStar1", SHOT::GUN, 1, 10},
                      StarCase{"GunStar2", SHOT::GUN, 2, 13}, StarCase{"BombStar0", SHOT::BOMB, 0, 7},
                      StarCase{"BombStar2", SHOT::BOMB, 2, 13}, StarCase{"FlameStar0", SHOT::FLAME, 0, 7},
                      StarCase{"FlameStar2", SHOT::FLAME, 2, 13}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The cycle ----

TEST_F(WeaponTest, FreshTroopFiresOnlyAfterMoreThanItsFireRateOfPlay) {
    Gunner& gunner = Troop<Gunner>(POST);  // fireRate 0.5
    DamageProbe& zombie = Zombie(Ahead(10));
    // Two seconds are four times the fire rate, so a cooldown that kept counting outside play
    // would show up both as hits and as a non-zero cooldownFire.
    gm->SetIsGameplay(false);
    RunFor(2);
    EXPECT_TRUE(zombie.hits.empty());
    EXPECT_FLOAT_EQ(gunner.cooldownFire, 0) << "the cooldown freezes outside play";

    gm->SetIsGameplay(true);
    RunFor(0.5);
    EXPECT_TRUE(zombie.hits.empty()) << "a cooldown of exactly fireRate has not run out";
    RunFor(0.15);  // one more frame to expire, then the animation's event
    EXPECT_EQ(zombie.hits.size(), 1u);
    // The shot sets the cooldown back to zero within the 0.15 seconds just run, so whatever has
    // built up since must be smaller than that.
    EXPECT_LT(gunner.cooldownFire, 0.15f);
    EXPECT_FALSE(gunner.enemy.Alive()) << "every shot clears the target";

    // The search repeats every frame until the event: still one hit per shot.
    RunFor(0.4);
    EXPECT_EQ(zombie.hits.size(), 1u);
}

TEST_F(WeaponTest, OnlyTheFirstColliderFoundCounts) {
    Gunner& gunner = Troop<Gunner>(POST);  // range 20
    // Found first, but its object stands beyond the exact range.
    DamageProbe& far = Zombie(Ahead(20.3f));
    // Well inside the range of 20 and in plain view, so it would be hit if the search moved on
    // after rejecting the far one.
    DamageProbe& near = Zombie(Ahead(5, 30));
    // Switched on by hand so that the check below proves the search turned it off, not merely that
    // it was never lit.
    gunner.lineRenderer->SetEnabled(true);
    RunFor(1.5);
    EXPECT_TRUE(far.hits.empty());
    EXPECT_TRUE(near.hits.empty()) << "no second candidate is tried";
    EXPECT_FALSE(gunner.lineRenderer->Enabled());

    world.Destroy(far.Owner());
    // The cooldown ran out long ago and no shot has reset it, so a short run is enough once the
    // far zombie stops blocking the search.
    RunFor(0.2);
    EXPECT_EQ(near.hits.size(), 1u);
}

struct SightCase {
    const char* name;
    float distance;
    float degrees;  // off the troop's facing
    // Measured from the facing to either side, not across the whole cone: with 60, a target 55
    // degrees off is shot and one 65 degrees off is not. A total width of 60 would already reject
    // everything beyond 30.
    float viewAngle;
    bool fires;
};

class WeaponSightTest : public WeaponWorld, public ::testing::WithParamInterface<SightCase> {};

TEST_P(WeaponSightTest, TargetsAreStrictlyInsideRangeAndViewAngle) {
    const SightCase& c = GetParam();
    TroopSetup setup;
    setup.angle = c.viewAngle;
    Troop<Sniper>(POST, setup);
    DamageProbe& zombie = Zombie(Ahead(c.distance, c.degrees));
    RunFor(1);
    EXPECT_EQ(!zombie.hits.empty(), c.fires);
}

// Both limits are exclusive, so a target at exactly 20 is refused while 19.99 is accepted. A view
// angle of 360 lets even a target straight behind pass, as 180 is less than 360.
INSTANTIATE_TEST_SUITE_P(Sight, WeaponSightTest,
                         ::testing::Values(SightCase{"JustInside", 19.99f, 0, 360, true},
                                           SightCase{"AtTheEdge", 20, 0, 360, false},
                                           SightCase{"WithinCone", 10, 55, 60, true},
                                           SightCase{"OutsideCone", 10, 65, 60, false},
                                           SightCase{"BehindWithFullView", 10, 180, 360, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, AngleFailureLeavesTheTracerAloneEmptySearchSwitchesItOff) {
    TroopSetup setup;
    setup.angle = 60;
    Gunner& gunner = Troop<Gunner>(POST, setup);
    // In range but 90 degrees off the facing with a view angle of 60, so the search finds a
    // candidate and then rejects it by angle. That path must not touch the tracer, unlike the
    // empty search further down.
    DamageProbe& zombie = Zombie(Ahead(10, 90));
    gunner.lineRenderer->SetEnabled(true);  // as a shot's animation leaves it
    RunFor(1);
    EXPECT_TRUE(zombie.hits.empty());
    EXPECT_TRUE(gunner.lineRenderer->Enabled());

    world.Destroy(zombie.Owner());
    RunFor(0.1);
    EXPECT_FALSE(gunner.lineRenderer->Enabled());
}

TEST_F(WeaponTest, AimingPlacesTheTracerFromMuzzleToTarget) {
    Gunner& gunner = Troop<Gunner>(POST);
    Zombie(Ahead(10, 20));
    // Already beyond the fire rate of 0.5, so the very next frame searches and aims without
    // waiting for the cooldown.
    gunner.cooldownFire = 1;
    Frames(1);
    ASSERT_EQ(gunner.lineRenderer->PositionCount(), 2u);
    ExpectNear(gunner.lineRenderer->Positions()[0], gunner.muzzle->GetTransform().Position(), 0.5f);
    ExpectNear(gunner.lineRenderer->Positions()[1], Ahead(10, 20));
    EXPECT_LT(Vec3::Angle(gunner.Owner().GetTransform().Forward(), Ahead(10, 20)), 0.1f) << "turned to the zombie";
}

TEST_F(WeaponTest, ShotWhoseRayMissesDealsNothingAndKeepsSearching) {
    Gunner& gunner = Troop<Gunner>(POST);
    DamageProbe& zombie = Zombie(Ahead(10));
    gunner.cooldownFire = 1;
    Sync();
    // Aiming and firing are called by hand because the target has to move between them. An ASSERT
    // is used since the rest means nothing unless the troop has aimed first.
    ASSERT_EQ(gunner.GetEnemyInRange(POST, gunner.viewDistance), SEARCH_RESULT::AIMED);
    // The new spot is about 10.8 away and 22 degrees to the side: off the aimed line, yet still
    // within range, so the later search can find it again.
    zombie.Owner().GetTransform().SetPosition(Ahead(10) + Vec3{4, 0, 0});  // walked off the line of fire
    Sync();
    Sounds();
    gunner.Shoot();
    EXPECT_TRUE(zombie.hits.empty());
    // A miss does not reset the cooldown, which is why the run of 0.2 seconds below is enough for
    // a new shot. A reset would make the troop wait another 0.5 seconds first.
    EXPECT_FLOAT_EQ(gunner.cooldownFire, 1) << "the cooldown stays expired";
    EXPECT_FALSE(gunner.lineRenderer->Enabled());
    EXPECT_TRUE(Named("Bullet").empty());
    EXPECT_TRUE(Sounds().empty());

    RunFor(0.2);  // searches again at once and turns to where it now stands
    EXPECT_EQ(zombie.hits.size(), 1u);
}

// ---- What a shot is ----

struct GunCase {
    const char* name;
    // Numeric TROOP_TYPE value. The test maps 0 to Gunner and 2 to Sniper, and any other number
    // ends up as a Technician, so a new gun type needs a branch of its own there.
    int type;
    bool secondBarrel;
    SFX sound;
    size_t bullets;
};

class GunShotTest : public WeaponWorld, public ::testing::WithParamInterface<GunCase> {};

TEST_P(GunShotTest, OneBulletAndFlashPerBarrelOneSoundOneHit) {
    const GunCase& c = GetParam();
    TroopSetup setup;
    setup.secondBarrel = c.secondBarrel;
    // The three troops are different template types, so the common base pointer lets one set of
    // checks serve them all.
    GunWeapon* gun = nullptr;
    if (c.type == static_cast<int>(TROOP_TYPE::GUNNER))
        gun = &Troop<Gunner>(POST, setup);
    else if (c.type == static_cast<int>(TROOP_TYPE::SNIPER))
        gun = &Troop<Sniper>(POST, setup);
    else
        gun = &Troop<Technician>(POST, setup);
    // Set directly, so the expected sound comes from the case and does not depend on the tier
    // table.
    gun->gunSFX = c.sound;
    DamageProbe& zombie = Zombie(Ahead(10));
    Sync();
    ASSERT_EQ(gun->GetEnemyInRange(POST, gun->viewDistance), SEARCH_RESULT::AIMED);
    // The result is dropped on purpose: this empties the record, so the comparison after Shoot()
    // sees the shot's own sounds and nothing earlier.
    Sounds();
    gun->Shoot();

    auto bullets = Named("Bullet");
    // Stops the test on a wrong count before bullets[0] and bullets[1] are indexed. The order
    // matters too: the first bullet belongs to the main muzzle, the second to the other barrel.
    ASSERT_EQ(bullets.size(), c.bullets);
    ExpectNear(bullets[0]->GetTransform().Position(), gun->Muzzle()->GetTransform().Position());
    if (c.secondBarrel)
        ExpectNear(bullets[1]->GetTransform().Position(), gun->SecondMuzzle()->GetTransform().Position());
    for (auto* b : bullets) EXPECT_TRUE(b->GetComponent<Bullet>()->tempPos.Is(&zombie.Owner()));
    // Stays at one hit with two barrels as well: the second bullet and flash are for show and do
    // not double the damage.
    EXPECT_EQ(zombie.hits.size(), 1u);
    EXPECT_EQ(Sounds(), std::vector<std::string>{Name(c.sound)});
    Frames(6);  // effects appear a few physics steps later
    EXPECT_EQ(Named("Gunfire").size(), c.bullets);
}

INSTANTIATE_TEST_SUITE_P(Guns, GunShotTest,
                         ::testing::Values(GunCase{"Gunner", 0, false, SFX::GUN, 1},
                                           GunCase{"Sniper", 2, false, SFX::SNIPER, 1},
                                           GunCase{"TechnicianOneBarrel", 4, false, SFX::MINIGUN, 1},
                                           GunCase{"TechnicianTwoBarrels", 4, true, SFX::MINIGUN, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, BombThrowerLobsABombCarryingTheStarDamageSilently) {
    TroopSetup setup;
    setup.star = 2;
    Bomber& bomber = Troop<Bomber>(POST, setup);
    DamageProbe& zombie = Zombie(Ahead(10));
    // Shoot() is called directly here, so the cooldown is given a non-zero value first. Otherwise
    // the check that the throw resets it to zero would pass without proving anything.
    bomber.cooldownFire = 1;
    Sync();
    ASSERT_EQ(bomber.GetEnemyInRange(POST, bomber.viewDistance), SEARCH_RESULT::AIMED);
    Sounds();
    bomber.Shoot();

    auto bombs = Named("Grenade");
    ASSERT_EQ(bombs.size(), 1u);
    ExpectNear(bombs[0]->GetTransform().Position(), bomber.muzzle->GetTransform().Position());
    // The star bonus is worked out at the throw and travels with the bomb: base 10 at star 2 gives
    // 13.
    EXPECT_FLOAT_EQ(bombs[0]->GetComponent<Bomb>()->bombDamage, 13);
    EXPECT_FLOAT_EQ(bomber.cooldownFire, 0);
    EXPECT_FALSE(bomber.enemy.Alive());
    EXPECT_TRUE(zombie.hits.empty()) << "the bomb deals the damage, on landing";
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(WeaponTest, BombThrowerWithoutBombTemplateWarnsOnce) {
    Bomber& bomber = Troop<Bomber>(POST);
    bomber.bombGO.Reset();
    Zombie(Ahead(10));
    // Throws away lines logged during setup, so the count covers only what the run itself writes.
    engine::Log::TakeSince();
    RunFor(2.5);  // several cooldowns
    // Matching both the level and the phrase keeps unrelated warnings out of the count. One
    // warning per failed throw would give several over this run.
    int warnings = 0;
    for (const auto& line : engine::Log::TakeSince())
        warnings += line.level == engine::LogLevel::WARNING && line.text.find("bomb template") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// ---- The flamethrower ----

class FlamethrowerTest : public WeaponWorld {
protected:
    engine::ParticleSystem& Jet(Flamethrower& f) { return *f.flameVFX.front(); }
    // Being shown and playing are separate states: the jet's object can be active, parents
    // included, while its particle system emits nothing. The tests below rely on telling the two
    // apart.
    bool JetShown(Flamethrower& f) { return Jet(f).Owner().ActiveInHierarchy(); }
};

TEST_F(FlamethrowerTest, FiresStraightFromItsSearchAndLightsTheFlame) {
    Flamethrower& flame = Troop<Flamethrower>(POST);  // its "Shoot" state has no event
    DamageProbe& zombie = Zombie(Ahead(10));
    Sounds();
    Frames(1);
    EXPECT_TRUE(JetShown(flame));
    EXPECT_FALSE(Jet(flame).IsPlaying()) << "lit for the round, no jet without a target";

    RunFor(0.5);
    EXPECT_TRUE(zombie.hits.empty());
    // A single frame is enough here, where the Gunner needed extra time: with no animation event
    // to wait for, the hit lands in the same frame as the search.
    Frames(1);  // the cooldown has run out: search and shot in this frame
    EXPECT_EQ(zombie.hits.size(), 1u);
    EXPECT_EQ(Named("BulletFlame").size(), 1u);
    EXPECT_TRUE(Jet(flame).IsPlaying());
    EXPECT_TRUE(sound->audioSourceFlame->playing);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"FLAME START"}) << "no shot sound, the flame loop";
}

// The three ways a search can fail: no collider at all, a candidate outside the view angle, or a
// candidate whose object stands beyond the exact range.
enum class LOST { NOTHING_FOUND, OUT_OF_VIEW, OUT_OF_RANGE };

struct FlameCase {
    const char* name;
    LOST lost;
    bool keepsBurning;
};

class FlameTargetTest : public FlamethrowerTest, public ::testing::WithParamInterface<FlameCase> {};

TEST_P(FlameTargetTest, LosingTheTargetStopsTheJetUnlessOnlyOutOfRange) {
    const FlameCase& c = GetParam();
    TroopSetup setup;
    setup.angle = 60;
    Flamethrower& flame = Troop<Flamethrower>(POST, setup);
    DamageProbe& zombie = Zombie(Ahead(10));
    // Longer than the fire rate of 0.5, so the flame has fired and its jet is running before the
    // target is lost.
    RunFor(0.6);
    ASSERT_TRUE(Jet(flame).IsPlaying());
    switch (c.lost) {
        case LOST::NOTHING_FOUND: world.Destroy(zombie.Owner()); break;
        // Distance 10 is still in range, but 120 degrees exceeds the view angle of 60, so the
        // angle alone causes the rejection.
        case LOST::OUT_OF_VIEW: zombie.Owner().GetTransform().SetPosition(Ahead(10, 120)); break;
        // Straight ahead and just past the range of 20, so its collider is still found while the
        // exact distance check refuses it. A spot much farther away would turn this into the
        // nothing-found case.
        case LOST::OUT_OF_RANGE: zombie.Owner().GetTransform().SetPosition(Ahead(20.3f)); break;
    }
    const size_t hitsBefore = zombie.hits.size();
    RunFor(0.6);
    EXPECT_EQ(Jet(flame).IsPlaying(), c.keepsBurning);
    // A jet that keeps burning must not keep hurting: in the out-of-range case the flame stays
    // visible but deals no further damage.
    EXPECT_EQ(zombie.hits.size(), hitsBefore);
}

INSTANTIATE_TEST_SUITE_P(Targets, FlameTargetTest,
                         ::testing::Values(FlameCase{"NothingFound", LOST::NOTHING_FOUND, false},
                                           FlameCase{"OutOfView", LOST::OUT_OF_VIEW, false},
                                           FlameCase{"OutOfRange", LOST::OUT_OF_RANGE, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// However play stops, the flame loop stops with it: the loss hides the troops in
// the same frame as it ends play, and a stage reload destroys them.
enum class STOP { PLAY_ENDS, HIDDEN_WITH_THE_BOARD, DESTROYED };

struct StopCase {
    const char* name;
    STOP how;
};

class FlameStopTest : public FlamethrowerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(FlameStopTest, EndOfPlaySwitchesTheFlameOffAndStopsItsSound) {
    Flamethrower& flame = Troop<Flamethrower>(POST);
    EXPECT_FALSE(JetShown(flame)) << "a new flamethrower starts dark";
    Zombie(Ahead(10));
    RunFor(0.6);
    ASSERT_TRUE(sound->audioSourceFlame->playing);
    Sounds();

    // No frame runs between ending play and hiding or destroying the troop. The sound therefore
    // has to stop even when the troop gets no frame of ended play while still active.
    gm->SetIsGameplay(false);
    switch (GetParam().how) {
        case STOP::PLAY_ENDS: break;
        case STOP::HIDDEN_WITH_THE_BOARD: flame.Owner().SetActive(false); break;
        case STOP::DESTROYED: world.Destroy(flame.Owner()); break;
    }
    Frames(1);
    // The flame's own state is checked only while the troop is still there and active. Once
    // destroyed it must not be read, and once hidden its jet would count as not shown whatever the
    // weapon did.
    if (GetParam().how == STOP::PLAY_ENDS) {
        EXPECT_FALSE(JetShown(flame));
        EXPECT_FALSE(flame.isPlayVFX);
    }
    EXPECT_FALSE(sound->audioSourceFlame->playing);
    // An exact match, so stopping the loop twice, or starting it again, fails the test as well.
    EXPECT_EQ(Sounds(), std::vector<std::string>{"FLAME STOP"});
}

INSTANTIATE_TEST_SUITE_P(Stops, FlameStopTest,
                         ::testing::Values(StopCase{"PlayEnds", STOP::PLAY_ENDS},
                                           StopCase{"HiddenWithTheBoard", STOP::HIDDEN_WITH_THE_BOARD},
                                           StopCase{"Destroyed", STOP::DESTROYED}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Weapon values of the 30 troops ----

template <class W>
std::shared_ptr<TroopWeapon> Make() {
    return std::make_shared<W>();
}

std::shared_ptr<TroopWeapon> WeaponOfType(int type) {
    switch (static_cast<TROOP_TYPE>(type)) {
        case TROOP_TYPE::GUNNER: return Make<Gunner>();
        case TROOP_TYPE::BOMBER: return Make<Bomber>();
        case TROOP_TYPE::SNIPER: return Make<Sniper>();
        case TROOP_TYPE::BAZOOKA: return Make<Bazooka>();
        case TROOP_TYPE::TECHNICIAN: return Make<Technician>();
        // Leaves the switch for the return below, so every path returns a weapon. A number outside
        // the enum would also come out as a Flamethrower, so callers must stay within the known
        // types.
        case TROOP_TYPE::FLAMETHROWER: break;
    }
    return Make<Flamethrower>();
}

float Damage(const TroopWeapon& w) {
    if (auto* gun = dynamic_cast<const GunWeapon*>(&w)) return gun->gunDamage;
    if (auto* thrower = dynamic_cast<const BombWeapon*>(&w)) return thrower->bombDamage;
    // Damage has no common accessor, so the concrete kind decides where it is read. The cast is to
    // a reference, so a weapon of some further kind throws std::bad_cast here instead of giving a
    // null pointer.
    return dynamic_cast<const Flamethrower&>(w).gunDamage;
}

TEST(WeaponValuesTest, EveryTroopGetsItsTierValues) {
    for (int type = 0; type < TROOP_TYPE_COUNT; type++)
        for (int tier = TROOP_TIER_MIN; tier <= TROOP_TIER_MAX; tier++) {
            // One test walks through 6 types times 5 tiers, so the trace is what tells which of
            // the 30 combinations failed.
            SCOPED_TRACE(TroopName(type) + " tier " + std::to_string(tier));
            auto weapon = WeaponOfType(type);
            content::WeaponValues::Apply(*weapon, type, tier);
            const content::WeaponStats& s = content::WeaponValues::Stats(type, tier);
            EXPECT_EQ(weapon->miniType, tier);
            EXPECT_FLOAT_EQ(Damage(*weapon), s.damage);
            EXPECT_FLOAT_EQ(weapon->fireRate, s.fireRate);
            EXPECT_FLOAT_EQ(weapon->viewDistance, s.range);
            EXPECT_FLOAT_EQ(weapon->viewAngle, s.angle);
            if (auto* thrower = dynamic_cast<BombWeapon*>(weapon.get())) {
                EXPECT_FLOAT_EQ(thrower->airTime, s.airTime);
                EXPECT_FLOAT_EQ(thrower->radiusBomb, s.radius);
                // Comparing with the table alone would still pass if both sides were zero, hence
                // the separate check that the blast has a radius.
                EXPECT_GT(thrower->radiusBomb, 0);
            }
            if (auto* gun = dynamic_cast<GunWeapon*>(weapon.get())) {
                EXPECT_EQ(gun->gunSFX, s.sound);
            }
        }
}

// Merging must pay: every tier hits harder and faster, and the top tier is
// worth 10 to 15 troops of the first, even at star 1 where the bonus is nil.
TEST(WeaponValuesTest, DamageAndCadenceRiseWithTierToTenToFifteenTimes) {
    for (int type = 0; type < TROOP_TYPE_COUNT; type++) {
        SCOPED_TRACE(TroopName(type));
        // Starts at the second tier because each step compares with the one below. fireRate is the
        // wait between shots, so a faster weapon has the smaller number.
        for (int tier = TROOP_TIER_MIN + 1; tier <= TROOP_TIER_MAX; tier++) {
            const content::WeaponStats& now = content::WeaponValues::Stats(type, tier);
            const content::WeaponStats& below = content::WeaponValues::Stats(type, tier - 1);
            EXPECT_GT(now.damage, below.damage);
            EXPECT_LT(now.fireRate, below.fireRate);
        }
        const float ratio = content::WeaponValues::DamagePerSecond(type, TROOP_TIER_MAX) /
                            content::WeaponValues::DamagePerSecond(type, TROOP_TIER_MIN);
        EXPECT_GE(ratio, 10);
        EXPECT_LE(ratio, 15);
        // A star-0 tier-1 troop must still hurt.
        EXPECT_GT(TroopWeapon::StarDamage(content::WeaponValues::Stats(type, 1).damage, 0), 0);
    }
}

TEST(WeaponValuesTest, UnknownTroopIsRefusedWithAnError) {
    // Each pair lies one step outside the valid ranges, types 0 to 5 and tiers 1 to 5, with the
    // other value kept valid so that one bad number alone must cause the refusal.
    for (auto [type, tier] : {std::pair{6, 1}, std::pair{-1, 1}, std::pair{0, 0}, std::pair{0, 6}}) {
        // A fresh weapon and an emptied log for each pair keep an earlier refusal from hiding a
        // missing one.
        auto weapon = Make<Gunner>();
        engine::Log::TakeSince();
        content::WeaponValues::Apply(*weapon, type, tier);
        bool error = false;
        for (const auto& line : engine::Log::TakeSince()) error |= line.level == engine::LogLevel::ERROR;
        EXPECT_TRUE(error) << type << "/" << tier;
        EXPECT_FLOAT_EQ(weapon->fireRate, 2) << "defaults kept";
        EXPECT_EQ(weapon->miniType, 1);
    }
}

TEST_F(WeaponTest, EquipWiresMuzzlesBombsAndFlames) {
    auto model = std::make_shared<engine::GameObject>("Model");
    auto muzzle = std::make_shared<engine::GameObject>("Muzzle");
    muzzle->GetTransform().SetParent(model.get(), false);
    auto muzzle2 = std::make_shared<engine::GameObject>("Muzzle2");
    muzzle2->GetTransform().SetParent(model.get(), false);
    auto jet = std::make_shared<engine::GameObject>("Jet");
    // Equip() receives just the muzzle, so it has to find the flame among the muzzle's children,
    // and it must look at inactive objects too or this jet would be missed.
    jet->GetTransform().SetParent(muzzle.get(), false);
    jet->SetActive(false);  // flames are built switched off
    jet->AddComponent<engine::ParticleSystem>();

    // The weapons here are bare locals attached to no game object, so Equip() must get by with the
    // world and muzzles it is handed.
    Technician technician;
    content::WeaponValues::Equip(technician, world, muzzle.get(), muzzle2.get());
    EXPECT_EQ(technician.Muzzle(), muzzle.get());
    EXPECT_EQ(technician.SecondMuzzle(), muzzle2.get());

    Bomber bomber;
    content::WeaponValues::Equip(bomber, world, muzzle.get(), nullptr);
    // Compares addresses: the weapon must hold the loaded template itself, not a copy of it. Both
    // thrower types get the same muzzle, so the weapon's type alone decides between grenade and
    // rocket.
    EXPECT_EQ(bomber.bombGO.Get(), world.Resources().Load(content::ProjectileTemplates::GRENADE_PATH).prefab.get());
    Bazooka bazooka;
    content::WeaponValues::Equip(bazooka, world, muzzle.get(), nullptr);
    EXPECT_EQ(bazooka.bombGO.Get(), world.Resources().Load(content::ProjectileTemplates::ROCKET_PATH).prefab.get());
    ASSERT_NE(bazooka.bombGO->GetComponent<Bomb>(), nullptr);

    Flamethrower flame;
    content::WeaponValues::Equip(flame, world, muzzle.get(), nullptr);
    ASSERT_EQ(flame.flameVFX.size(), 1u);
    EXPECT_EQ(flame.flameVFX[0].Get(), jet->GetComponent<engine::ParticleSystem>());
}

}  // namespace
}  // namespace game::weapon_test
