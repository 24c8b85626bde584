/*
 * Runs particle emitters in a real World, frame by frame, and checks how bursts are born, age,
 * move, fade and die. MakeEmitter adds a system with plain settings, and a test then changes
 * fields before the first frame, which is when the burst reads them. Tests that count frames allow
 * one for the birth of the burst and then the frames of its age. The last test skips the frame
 * loop and calls Simulate itself, so that it can pass step lengths which a frame would not give.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/PrefsTestFolder.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60;

class ParticleSystemTest : public ::testing::Test {
protected:
    // An emitter with plain settings; the test changes what it is about.
    std::shared_ptr<ParticleSystem> MakeEmitter(bool playOnAwake = true) {
        auto object = world.CreateObject("Emitter");
        // A loose component serves as a bag of settings here; the one that runs is the one
        // AddComponent returns.
        ParticleSystem settings;
        settings.burstCount = 10;
        settings.lifetime = 0.5f;
        settings.playOnAwake = playOnAwake;
        return object->AddComponent<ParticleSystem>(settings);
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; i++) world.Step(FRAME);
    }
    // Rounds instead of cutting off, because a quotient such as 0.5 / (1/60) may come out just
    // below 30 and would lose a frame.
    int Frames(double seconds) const { return static_cast<int>(std::lround(seconds / FRAME)); }

    PrefsTestFolder folder;
    World world{WorldOptions{folder.Path()}};
    World::Scope scope{world};
};

TEST_F(ParticleSystemTest, BurstLivesForItsLifetimeThenTheSystemDies) {
    auto ps = MakeEmitter();
    EXPECT_TRUE(ps->IsAlive());
    StepFrames(1);
    EXPECT_EQ(ps->Particles().size(), 10u);
    EXPECT_FALSE(ps->IsPlaying());  // one burst, then only the particles keep it alive

    // 28 more frames leave the burst about 0.47 s old, still short of its 0.5 s; the two frames
    // after that carry it over the end.
    StepFrames(Frames(0.5) - 2);
    EXPECT_EQ(ps->Particles().size(), 10u);
    StepFrames(2);
    EXPECT_TRUE(ps->Particles().empty());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsBound) {
    auto huge = MakeEmitter();
    huge->burstCount = 10000;
    StepFrames(1);
    EXPECT_EQ(huge->Particles().size(), static_cast<size_t>(ParticleSystem::MAX_PARTICLES));

    auto ps = MakeEmitter();
    ps->looping = true;
    ps->duration = 0;  // would burst every frame if it could
    // Longer than the 2 s the loop runs, so no particle dies and the count can only climb to the
    // bound and stay there.
    ps->lifetime = 5;
    for (int i = 0; i < 120; i++) {
        StepFrames(1);
        ASSERT_LE(ps->Particles().size(), static_cast<size_t>(ParticleSystem::MAX_PARTICLES));
    }
    EXPECT_EQ(ps->Particles().size(), static_cast<size_t>(ParticleSystem::MAX_PARTICLES));
}

TEST_F(ParticleSystemTest, LoopingKeepsBurstingUntilStoppedThenFadesOut) {
    auto ps = MakeEmitter();
    ps->looping = true;
    ps->duration = 0.2f;
    // Longer than the 0.2 s between bursts, so a new burst comes before the last one is gone and
    // the system is not empty in between.
    ps->lifetime = 0.3f;
    StepFrames(Frames(2));
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FALSE(ps->Particles().empty());  // a single burst would have died long ago

    ps->Stop();
    EXPECT_TRUE(ps->IsAlive());
    // The youngest particles may have been born just before Stop, so a whole lifetime has to pass,
    // plus one frame for rounding.
    StepFrames(Frames(0.3) + 1);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, WaitsForPlayWhenNotPlayingOnAwake) {
    auto ps = MakeEmitter(false);
    StepFrames(10);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    StepFrames(1);
    EXPECT_EQ(ps->Particles().size(), 10u);
}

TEST_F(ParticleSystemTest, RunsOnGameTime) {
    auto ps = MakeEmitter();
    StepFrames(1);
    world.GetTime().timeScale = 0;
    // 2 s of real frames are four lifetimes, so particles that aged in real time would be gone.
    StepFrames(Frames(2));
    EXPECT_EQ(ps->Particles().size(), 10u);  // paused: nobody ages
    world.GetTime().timeScale = 1;
    StepFrames(Frames(0.5));
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ParticlesFlyFallAndFollowTheScaledEmitter) {
    auto ps = MakeEmitter();
    ps->burstCount = 1;
    ps->lifetime = 10;
    ps->direction = {0, 1, 0};
    ps->spread = 0;
    ps->startSpeed = 5;
    ps->speedVariation = 0;
    ps->gravity = 10;
    ps->startSize = 0.5f;
    StepFrames(1 + Frames(0.5));
    ASSERT_EQ(ps->Particles().size(), 1u);
    const ParticleSystem::Particle& p = ps->Particles()[0];
    // 5·0.5 − ½·10·0.5² = 1.25, give or take the frame-step integration.
    EXPECT_NEAR(p.offset.y, 1.25f, 0.1f);
    EXPECT_NEAR(p.offset.x, 0, 1e-5f);
    // Gravity has used up the start speed by now: 5 - 10 * 0.5 = 0.
    EXPECT_LT(p.velocity.y, 0.5f);

    Transform& t = ps->Owner().GetTransform();
    t.SetPosition({3, 0, -2});
    t.SetLocalScale({2, 2, 2});
    // The offset is relative to the emitter, so moving and scaling it now shifts a particle
    // already in flight: its height of about 1.25 becomes about 2.5.
    Vec3 at = ps->WorldPosition(p);
    EXPECT_NEAR(at.x, 3, 1e-4f);
    EXPECT_NEAR(at.y, 2 * p.offset.y, 1e-4f);
    EXPECT_NEAR(at.z, -2, 1e-4f);
    EXPECT_NEAR(ps->WorldSize(p), 2 * ps->SizeOf(p), 1e-5f);
}

// A ring along the ground: every particle flies out level, at full speed, and
// all round (a quarter of the burst in each quadrant, give or take).
TEST_F(ParticleSystemTest, FlatBurstSpreadsLevelAllRound) {
    auto ps = MakeEmitter();
    ps->burstCount = ParticleSystem::MAX_PARTICLES;
    ps->lifetime = 10;
    ps->direction = {0, 0.5f, 0};  // a lift the ring flattens away
    ps->spread = 1;
    ps->startSpeed = 4;
    ps->speedVariation = 0;
    ps->flat = true;
    StepFrames(1);
    ASSERT_EQ(ps->Particles().size(), static_cast<size_t>(ParticleSystem::MAX_PARTICLES));
    int quadrants[4] = {};
    for (const ParticleSystem::Particle& p : ps->Particles()) {
        EXPECT_EQ(p.velocity.y, 0);
        EXPECT_NEAR(std::hypot(p.velocity.x, p.velocity.z), 4, 1e-3f);
        // Negative x adds 1 and negative z adds 2, so each sign pair has its own slot from 0 to 3.
        quadrants[(p.velocity.x < 0 ? 1 : 0) + (p.velocity.z < 0 ? 2 : 0)]++;
    }
    // An even share would be a quarter of the burst; half of that is enough, since the directions
    // are random.
    for (int q : quadrants) EXPECT_GT(q, ParticleSystem::MAX_PARTICLES / 8);
}

TEST_F(ParticleSystemTest, FadesAndResizesOverALife) {
    auto ps = MakeEmitter();
    ps->lifetime = 1;
    ps->startSize = 1;
    ps->endSizeFactor = 3;
    ps->startColor = {1, 0, 0, 1};
    StepFrames(1 + Frames(0.5));
    ASSERT_FALSE(ps->Particles().empty());
    const auto& p = ps->Particles()[0];
    // Half of the 1 s life has passed, so the size is halfway from 1 to 3 and the alpha halfway
    // from 1 to 0.
    EXPECT_NEAR(ps->SizeOf(p), 2, 0.05f);
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 0.02f);
    EXPECT_EQ(ps->ColorOf(p).r, 1);
}

TEST_F(ParticleSystemTest, CloneOfAPlayingSystemStartsWithoutParticles) {
    auto ps = MakeEmitter();
    // Changed after the emitter was made, so the original still bursts, as the assertion below
    // confirms. The clone takes over the false and would be alive only if particles or play state
    // had been copied with the settings.
    ps->playOnAwake = false;
    ps->lifetime = 10;
    StepFrames(1);
    ASSERT_EQ(ps->Particles().size(), 10u);

    auto copy = world.Instantiate(ps->Owner());
    auto* cloned = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_TRUE(cloned->Particles().empty());
    EXPECT_FALSE(cloned->IsAlive());
    EXPECT_EQ(cloned->lifetime, 10);
}

TEST_F(ParticleSystemTest, BrokenSettingsAndStepsShowNothing) {
    struct Case {
        const char* what;
        float lifetime;
        int burstCount;
        float dt;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c :
         {Case{"zero lifetime", 0, 10, 0.1f}, Case{"NaN lifetime", nan, 10, 0.1f}, Case{"negative burst", 1, -5, 0.1f},
          Case{"NaN step", 1, 10, nan}, Case{"negative step", 1, 10, -1}}) {
        SCOPED_TRACE(c.what);
        // Made without play on awake, so that nothing starts before the broken settings are in
        // place.
        auto ps = MakeEmitter(false);
        ps->lifetime = c.lifetime;
        ps->burstCount = c.burstCount;
        ps->Play();
        ps->Simulate(c.dt);
        EXPECT_TRUE(ps->Particles().empty());
    }
}

}  // namespace
