/*
 * Tests the projectiles of the weapon system in a stepped world. Bullets fly toward -Z at a live
 * target and vanish once it is passed or gone or their lifetime runs out, without dealing damage.
 * Bombs hop to a fixed point and hurt whoever stands in the blast when they land. The fixture
 * fires and throws as the weapons do, and tests then step time and look at positions, recorded
 * hits, sounds and the objects left in the world. The last tests check the registered templates
 * and the trail behind a flying rocket.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "content/combat/ProjectileTemplates.h"
#include "engine/render/MeshRenderer.h"
#include "game/WeaponWorld.h"
#include "game/combat/Bomb.h"
#include "game/combat/Bullet.h"

namespace game::weapon_test {
namespace {

using engine::Vec3;

const Vec3 MUZZLE{0, 1, 5};

class ProjectileTest : public WeaponWorld {
protected:
    // A bullet fired from MUZZLE at `target`, as a gun fires it.
    Bullet& Fire(engine::GameObject& target) {
        // The launched bullet is found by name afterwards, and the last one listed is taken as the
        // newest when several are in flight.
        Bullet::Launch(world, gm->bullet, MUZZLE, target);
        auto bullets = Named("Bullet");
        EXPECT_FALSE(bullets.empty());
        return *bullets.back()->GetComponent<Bullet>();
    }
    engine::GameObject& Target(Vec3 at) {
        auto o = world.CreateObject("Target");
        o->GetTransform().SetPosition(at);
        return *o;
    }
    // A grenade placed at `from` and thrown as a bomb thrower throws it.
    Bomb& Throw(Vec3 from, Vec3 to, float airTime, float radius, float damage) {
        auto clone = world.Instantiate(*world.Resources().Load(content::ProjectileTemplates::GRENADE_PATH).prefab);
        // Placed before AirTime is called, because the hop starts from wherever the bomb stands at
        // that moment.
        clone->GetTransform().SetPosition(from);
        auto bomb = clone->GetComponentShared<Bomb>();
        bomb->AirTime(to, airTime, radius);
        // Set after the throw has begun and still in force at the blast, so the damage is read on
        // landing.
        bomb->bombDamage = damage;
        return *bomb;
    }
};

// ---- Bullets ----

TEST_F(ProjectileTest, BulletAimsJustAboveItsTargetAndFliesAtItsSpeed) {
    engine::GameObject& target = Target({0, 0, -200});
    Bullet& bullet = Fire(target);
    engine::Transform& t = bullet.Owner().GetTransform();
    // The expected direction runs from the muzzle to a point AIM_RAISE above the target's origin.
    // Its length is made 1, so multiplying by speed and frame time below gives the distance of one
    // frame.
    const Vec3 way = (Vec3{0, Bullet::AIM_RAISE, -200} - MUZZLE).Normalized();
    EXPECT_LT(Vec3::Angle(t.Forward(), way), 0.01f);
    ExpectNear(t.Position(), MUZZLE);

    Frames(1);
    ExpectNear(t.Position(), MUZZLE + way * static_cast<float>(Bullet::SPEED * FRAME));
}

enum class TARGET { REMOVED_IN_FLIGHT, ALREADY_PASSED, NONE_GIVEN };

// The name becomes part of the generated test name, so it may hold letters and digits but no
// spaces.
struct EndCase {
    const char* name;
    TARGET target;
};

class BulletEndTest : public ProjectileTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(BulletEndTest, BulletWithoutAheadTargetIsRemovedNextFrame) {
    switch (GetParam().target) {
        case TARGET::REMOVED_IN_FLIGHT: {
            engine::GameObject& target = Target({0, 0, -200});
            Fire(target);
            Frames(2);
            // Without this check the case would also pass if the bullet had vanished for some
            // other reason before its target was removed.
            ASSERT_EQ(Named("Bullet").size(), 1u) << "still flying at a live target";
            world.Destroy(target);
            Frames(1);  // the target goes at the end of this frame
            break;
        }
        // The target stands at z 5 + 50 = 55 and the bullet starts at 5. Bullets fly toward -Z, so
        // this one counts as past its target from the start.
        case TARGET::ALREADY_PASSED:
            // Behind the muzzle: the bullet's z is already below the target's.
            Fire(Target({0, 0, MUZZLE.z + 50}));
            break;
        // Clones the template directly and skips Launch, so the bullet never receives a target.
        case TARGET::NONE_GIVEN: world.Instantiate(*gm->bullet.Lock())->GetTransform().SetPosition(MUZZLE); break;
    }
    Frames(1);
    EXPECT_TRUE(Named("Bullet").empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, BulletEndTest,
                         ::testing::Values(EndCase{"TargetRemovedInFlight", TARGET::REMOVED_IN_FLIGHT},
                                           EndCase{"TargetAlreadyPassed", TARGET::ALREADY_PASSED},
                                           EndCase{"NoTarget", TARGET::NONE_GIVEN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, BulletLivesAtMostThreeSecondsOfGameTime) {
    Fire(Target({0, 0, -5000}));  // never reached within its lifetime
    world.GetTime().timeScale = 0;
    Frames(400);  // paused: its lifetime does not run
    world.GetTime().timeScale = 1;
    // Brackets the end of the lifetime: still there 0.1 seconds before it, gone 0.1 seconds after
    // it. The paused frames before must not have used up any of it.
    RunFor(Bullet::LIFETIME - 0.1);
    EXPECT_EQ(Named("Bullet").size(), 1u);
    RunFor(0.2);
    EXPECT_TRUE(Named("Bullet").empty());
}

TEST_F(ProjectileTest, BulletNeverDealsDamage) {
    DamageProbe& zombie = Zombie({0, 0, -30});
    Fire(zombie.Owner());
    // Time enough to cover the 35 units from z 5 to z -30, yet far below the lifetime, so it is
    // passing the zombie that removes the bullet.
    RunFor(0.5);
    EXPECT_TRUE(Named("Bullet").empty()) << "passed the zombie";
    EXPECT_TRUE(zombie.hits.empty());
}

// ---- Bombs ----

TEST_F(ProjectileTest, BombHopsToWhereItsTargetStoodAndHitsEveryoneInTheBlastAlike) {
    const Vec3 landing{0, 0, -10};
    DamageProbe& walkedOut = Zombie(landing);       // the target, walks away during the flight
    DamageProbe& walkedIn = Zombie({0, 0, -30});    // arrives at the landing point
    DamageProbe& edge = Zombie({2.8f, 0, -10});     // its collider reaches into the radius of 3
    DamageProbe& outside = Zombie({3.6f, 0, -10});  // just beyond
    Bomb& bomb = Throw(MUZZLE, landing, 0.5f, 3, 25);
    engine::GameObject& bombObject = bomb.Owner();
    // Empties the sound record, so the count below is the blast's alone.
    Sounds();

    RunFor(0.25);
    // Halfway along a single hop, 10 above the straight line.
    EXPECT_NEAR(bombObject.GetTransform().Position().y, (MUZZLE.y + landing.y) / 2 + Bomb::JUMP_POWER, 0.5f);
    // The two zombies swap roles in mid-flight. Victims must be picked at the moment of landing,
    // or the original target would be hit in place of the newcomer.
    walkedOut.Owner().GetTransform().SetPosition({0, 0, -20});
    walkedIn.Owner().GetTransform().SetPosition({0.5f, 0, -10});
    RunFor(0.3);

    EXPECT_TRUE(walkedOut.hits.empty());
    // Full damage at a distance of 0.5, and the same 25 for the zombie 2.8 away.
    EXPECT_EQ(walkedIn.hits, std::vector<float>{25});
    EXPECT_EQ(edge.hits, std::vector<float>{25}) << "no falloff with distance";
    EXPECT_TRUE(outside.hits.empty());
    EXPECT_EQ(Count("BOMB"), 1);
    EXPECT_TRUE(Named("Grenade").empty()) << "the bomb is gone after its blast";
}

TEST_F(ProjectileTest, BlastWithoutZombiesStillShowsItsScaledEffectWhereItLanded) {
    const Vec3 landing{4, 0, -12};
    Throw(MUZZLE, landing, 0.3f, 8, 25);
    Sounds();
    RunFor(0.4);
    EXPECT_EQ(Count("BOMB"), 1);
    // The blast sound comes with the landing at 0.3 seconds, but the effect may appear a little
    // later, so it gets another moment before it is looked up.
    RunFor(0.1);
    auto effects = Named("Grenade_Rocket_Explosion");
    ASSERT_EQ(effects.size(), 1u);
    engine::Transform& t = effects[0]->GetTransform();
    EXPECT_EQ(t.Parent(), nullptr) << "the bomb was gone before the effect appeared";
    ExpectNear(t.Position(), landing);
    // A blast radius of 8 shows as a scale of 2 on each axis, so the effect grows with the bomb's
    // radius.
    ExpectNear(t.LocalScale(), {2, 2, 2});
}

TEST_F(ProjectileTest, BombInTheAirWhenPlayStopsStillLandsAndHurts) {
    DamageProbe& zombie = Zombie({0, 0, -10});
    Throw(MUZZLE, {0, 0, -10}, 0.5f, 3, 25);
    RunFor(0.1);
    gm->SetIsGameplay(false);
    // Brings the flight to 0.6 seconds, past its 0.5 second air time. Ending play must neither
    // stop the hop nor cancel the damage.
    RunFor(0.5);
    EXPECT_EQ(zombie.hits, std::vector<float>{25});
}

TEST_F(ProjectileTest, BlastSkipsEnemyCollidersWithoutAReceiverQuietly) {
    auto crate = world.CreateObject("Crate");
    // The layer and the collider make the blast find the crate like an enemy, though it has
    // nothing that can take damage. The zombie beside it must still be hit.
    crate->layer = ENEMY_LAYER;
    crate->GetTransform().SetPosition({0, 0, -10});
    crate->AddComponent<engine::SphereCollider>();
    DamageProbe& zombie = Zombie({1, 0, -10});
    Throw(MUZZLE, {0, 0, -10}, 0.3f, 3, 25);
    engine::Log::TakeSince();
    RunFor(0.5);
    EXPECT_EQ(zombie.hits.size(), 1u);
    for (const auto& line : engine::Log::TakeSince()) EXPECT_NE(line.level, engine::LogLevel::ERROR) << line.text;
}

TEST_F(ProjectileTest, BrokenFlightTimeLandsAtOnceWithAWarning) {
    DamageProbe& zombie = Zombie({0, 0, -10});
    engine::Log::TakeSince();
    Throw(MUZZLE, {0, 0, -10}, std::numeric_limits<float>::quiet_NaN(), 3, 25);
    bool warned = false;
    // The log is read before any frame is stepped, so the warning has to come from the throw
    // itself. NaN makes every ordered comparison false, so a check such as "time <= 0" alone would
    // let it through.
    for (const auto& line : engine::Log::TakeSince()) warned |= line.level == engine::LogLevel::WARNING;
    EXPECT_TRUE(warned);
    Frames(2);
    EXPECT_EQ(zombie.hits.size(), 1u);
}

// ---- Templates ----

TEST_F(ProjectileTest, TemplatesCarryTheirProjectileAndATrail) {
    struct Case {
        const char* path;
        bool bullet;
    };
    for (const Case& c : {Case{content::ProjectileTemplates::BULLET_PATH, true},
                          Case{content::ProjectileTemplates::BULLET_ION_PATH, true},
                          Case{content::ProjectileTemplates::BULLET_FLAME_PATH, true},
                          Case{content::ProjectileTemplates::GRENADE_PATH, false},
                          Case{content::ProjectileTemplates::ROCKET_PATH, false}}) {
        // Adds the path to failure messages, since the same checks run for five templates.
        SCOPED_TRACE(c.path);
        auto tpl = world.Resources().Load(c.path).prefab;
        ASSERT_NE(tpl, nullptr);
        // Together with the next check this means exactly one projectile component: bullets carry
        // no Bomb, and grenades and rockets no Bullet.
        EXPECT_EQ(tpl->GetComponent<Bullet>() != nullptr, c.bullet);
        EXPECT_EQ(tpl->GetComponent<Bomb>() != nullptr, !c.bullet);
        EXPECT_NE(tpl->GetComponent<engine::LineRenderer>(), nullptr);
        EXPECT_NE(tpl->GetComponentInChildren<engine::MeshRenderer>(), nullptr);
        EXPECT_EQ(tpl->GetComponentInChildren<engine::Collider>(), nullptr) << "projectiles never collide";
    }
    // Compares addresses, so the manager must refer to the registered template itself and not to
    // an equal copy.
    EXPECT_EQ(gm->bullet.Get(), world.Resources().Load(content::ProjectileTemplates::BULLET_PATH).prefab.get());
    EXPECT_EQ(gm->bulletIon.Get(), world.Resources().Load(content::ProjectileTemplates::BULLET_ION_PATH).prefab.get());
    EXPECT_EQ(gm->bulletFlame.Get(),
              world.Resources().Load(content::ProjectileTemplates::BULLET_FLAME_PATH).prefab.get());
}

TEST_F(ProjectileTest, TrailFollowsTheFlightAndTheRocketFliesNoseFirst) {
    auto rocket = world.Instantiate(*world.Resources().Load(content::ProjectileTemplates::ROCKET_PATH).prefab);
    rocket->GetTransform().SetPosition(MUZZLE);
    rocket->GetComponent<Bomb>()->AirTime({0, 0, -20}, 1, 3);
    // A fifth of the one second flight, when the rocket is still on the rising half of its hop;
    // the checks on its nose depend on that.
    RunFor(0.2);
    auto* line = rocket->GetComponent<engine::LineRenderer>();
    // Indexing and back() need points to read, so the test stops here if the trail is too short.
    ASSERT_GE(line->PositionCount(), 2u);
    ExpectNear(line->Positions()[0], rocket->GetTransform().Position(), 1);  // at most a frame behind
    ExpectNear(line->Positions().back(), MUZZLE, 0.01f);  // reaches back to the launch, never to the origin
    // Still climbing toward -Z: the nose points forward and up.
    const Vec3 nose = rocket->GetTransform().Forward();
    EXPECT_LT(nose.z, -0.3f);
    EXPECT_GT(nose.y, 0.1f);
}

}  // namespace
}  // namespace game::weapon_test
