/*
 * Drives a World by hand with chosen frame lengths and checks what the frame loop makes of them:
 * scaled game time, uncapped real time and the number of fixed physics steps. StepCounter sits in
 * the world's PHYSICS slot and logs the steps, while Ticker sees the same loop through component
 * callbacks. SetUp registers the counter before a test steps the world. The expected step counts
 * are game time divided by 0.02 s, with the remainder carried into the next frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PrefsTestFolder.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Counts the physics steps of the loop and the game time each one sees.
class StepCounter : public WorldSystem {
public:
    explicit StepCounter(World& world) : world(world) {}
    void PhysicsStep() override {
        steps++;
        // This is the world's clock at the moment the step runs, not the step's own due time, so
        // an entry may lie up to a frame late.
        stepTimes.push_back(world.GetTime().time);
    }
    int steps = 0;
    std::vector<double> stepTimes;

private:
    World& world;
};

class Ticker : public Behaviour<Ticker> {
public:
    static constexpr const char* TYPE_NAME = "Ticker";
    void Update() override {
        updates++;
        lastDelta = GetWorld().GetTime().deltaTime;
    }
    void FixedUpdate() override { fixedUpdates++; }
    int updates = 0;
    int fixedUpdates = 0;
    // Starts at a value that a paused frame cannot give, so reading 0 later proves that Update
    // wrote it.
    float lastDelta = -1;
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override { world.AddSystem(World::SystemSlot::PHYSICS, counter); }
    // Must stay declared before the world, whose initializer asks it for the path; members are
    // also destroyed in reverse, so the folder outlives the world.
    PrefsTestFolder dir;
    World world{WorldOptions{dir.Path()}};
    std::shared_ptr<StepCounter> counter = std::make_shared<StepCounter>(world);
};

struct ClockCase {
    // Also becomes the suffix of the gtest name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    float timeScale;
    double frameSeconds;
    int frames;
    double gameTime;  // expected after all frames
    int physicsSteps;
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class FrameClockTest : public FrameLoopTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(FrameClockTest, GameTimeIsScaledCappedRealTime) {
    const ClockCase& c = GetParam();
    world.GetTime().timeScale = c.timeScale;
    for (int i = 0; i < c.frames; i++) world.Step(c.frameSeconds);
    const Time& t = world.GetTime();
    // Frame deltas are floats: allow their rounding, a millionth of the total.
    EXPECT_NEAR(t.time, c.gameTime, 1e-6 * std::max(1.0, c.gameTime));
    // Real time ignores both cap and scale: three stalled frames of 2 s count as 6 s here but as 1
    // s of game time.
    EXPECT_NEAR(t.realtimeSinceStartup, c.frameSeconds * c.frames, 1e-6);
    EXPECT_EQ(t.frameCount, c.frames);
    EXPECT_EQ(counter->steps, c.physicsSteps);
    // The cap comes before the scale: a 5 s frame at half speed gives 1/3 * 0.5 = 0.167 s, and six
    // of them make 1 s.
    double expectedDelta = std::min(c.frameSeconds, 1.0 / 3) * c.timeScale;
    EXPECT_NEAR(t.deltaTime, expectedDelta, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(FrameLoop, FrameClockTest,
                         ::testing::Values(ClockCase{"sixty_fps", 1, 1.0 / 60, 60, 1.0, 50},
                                           ClockCase{"thirty_fps", 1, 1.0 / 30, 30, 1.0, 50},
                                           ClockCase{"half_speed", 0.5f, 1.0 / 60, 120, 1.0, 50},
                                           ClockCase{"double_speed", 2, 1.0 / 60, 60, 2.0, 100},
                                           ClockCase{"paused", 0, 1.0 / 60, 60, 0.0, 0},
                                           ClockCase{"stall_capped", 1, 2.0, 3, 1.0, 50},
                                           ClockCase{"stall_capped_half_speed", 0.5f, 5.0, 6, 1.0, 50},
                                           ClockCase{"ten_minutes", 1, 1.0 / 60, 36000, 600.0, 30000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameLoopTest, PhysicsStepsAreEvenlySpacedInGameTime) {
    for (int i = 0; i < 600; i++) world.Step(1.0 / 60);
    ASSERT_EQ(counter->steps, 500);
    // Steps keep pace with game time: the n-th step never runs before n * 0.02 s
    // of game time has passed, nor more than a frame after.
    for (size_t n = 0; n < counter->stepTimes.size(); n++) {
        // The index starts at 0, so the first step is due at 0.02 s; at 60 frames a second that
        // falls in the second frame, at 0.033 s.
        double due = (n + 1) * 0.02;
        EXPECT_GE(counter->stepTimes[n], due - 1e-5) << n;
        EXPECT_LT(counter->stepTimes[n], due + 1.0 / 60 + 1e-5) << n;
    }
}

TEST_F(FrameLoopTest, OneStallGivesAtMostAThirdOfASecond) {
    world.Step(10.0);
    EXPECT_NEAR(world.GetTime().time, 1.0 / 3, 1e-6);
    EXPECT_EQ(counter->steps, 16);  // 0.333 s / 0.02 s, the rest carried
    world.Step(1.0 / 60);
    EXPECT_EQ(counter->steps, 17);  // 0.0133 carried + 0.0167
    EXPECT_NEAR(world.GetTime().realtimeSinceStartup, 10.0 + 1.0 / 60, 1e-9);
}

TEST_F(FrameLoopTest, PausingStopsPhysicsAndGameTimeButNotFrames) {
    auto object = world.CreateObject("ticker");
    auto ticker = object->AddComponent<Ticker>();
    for (int i = 0; i < 60; i++) world.Step(1.0 / 60);
    int fixedBefore = ticker->fixedUpdates;
    EXPECT_EQ(fixedBefore, 50);  // the first frame holds no step, so none is missed before Start
    world.GetTime().timeScale = 0;
    for (int i = 0; i < 60; i++) world.Step(1.0 / 60);
    EXPECT_EQ(ticker->fixedUpdates, fixedBefore);
    EXPECT_EQ(ticker->updates, 120);
    EXPECT_EQ(ticker->lastDelta, 0.0f);
    EXPECT_NEAR(world.GetTime().time, 1.0, 1e-5);
    world.GetTime().timeScale = 1;
    for (int i = 0; i < 60; i++) world.Step(1.0 / 60);
    // Exactly 50 more: the 60 paused frames leave no owed steps to catch up on.
    EXPECT_EQ(ticker->fixedUpdates, fixedBefore + 50);
}

TEST_F(FrameLoopTest, NegativeFrameCountsNothing) {
    world.Step(-1.0);
    EXPECT_EQ(world.GetTime().time, 0);
    EXPECT_EQ(counter->steps, 0);
}

}  // namespace
