/*
 * Drives the two static waits of Chronos, one counted in game time and one in real time, by
 * stepping a private world by hand and checking which callbacks have run. The waits take no world
 * argument, so the fixture's scope decides which world's host they reach. Callbacks capture locals
 * by reference and run during a step, so each test steps its world before those locals go out of
 * scope. Log lines are collected by a static call and compared by exact text.
 */
#include "game/core/Chronos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/MDL.h"

namespace game {
namespace {

// A quarter second is exact in binary, so waits of 0.25 and 0.5 end after exactly one and two
// steps.
constexpr double FRAME = 0.25;

class ChronosTest : public ::testing::Test {
protected:
    void SetUp() override {
        MDL::isDebugBuild = true;
        // Drops the lines left by earlier tests, so that the counts start from nothing.
        engine::Log::TakeSince();
    }

    // Counts root objects by the host's own name, so a Chronos placed on an object with another
    // name is not counted.
    int HostCount() const {
        int count = 0;
        for (auto& root : world.Roots())
            if (root->name == "[UTILITY]Chronos") count++;
        return count;
    }
    static int LinesSaying(const std::vector<engine::LogLine>& lines, const std::string& text) {
        int count = 0;
        for (auto& line : lines)
            if (line.text == text) count++;
        return count;
    }
    void Steps(int count, double seconds = FRAME) {
        for (int i = 0; i < count; i++) world.Step(seconds);
    }

    // The order of these three matters: the world opens on the folder's path and the scope refers
    // to the world, and they are torn down in reverse.
    PrefsTestFolder folder;
    engine::World world{engine::WorldOptions{folder.Path()}};
    engine::World::Scope scope{world};
};

TEST_F(ChronosTest, FirstWaitCreatesOneHiddenHostAndLaterWaitsReuseIt) {
    int ran = 0;
    Chronos::WaitOnRealtimeSecond([&] { ran++; }, 0.5f);
    ASSERT_EQ(HostCount(), 1);
    Chronos* host = Chronos::instance();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->Owner().hideInHierarchy);
    EXPECT_EQ(&host->Owner(), world.FindObjectByName("[UTILITY]Chronos"));

    Chronos::WaitOnRealtimeSecond([&] { ran++; }, 0.25f);
    Chronos::WaitOnSecond([&] { ran++; }, 0.25f);
    Chronos::CheckInit();
    EXPECT_EQ(HostCount(), 1);
    EXPECT_EQ(Chronos::instance(), host);

    // Three steps make 0.75 s, past the longest wait of 0.5 s.
    Steps(3);
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(HostCount(), 1);
}

TEST_F(ChronosTest, StartAndFirstDeliveryAreLoggedOnce) {
    int ran = 0;
    for (int i = 0; i < 3; i++) Chronos::WaitOnSecond([&] { ran++; }, 0);
    auto atStart = engine::Log::TakeSince();
    // Three waits were asked for, yet the start is announced once; the "Done" line has to wait for
    // a step.
    EXPECT_EQ(LinesSaying(atStart, "Chronos usage detected!!"), 1);
    EXPECT_EQ(LinesSaying(atStart, "Chronos Init..."), 1);
    EXPECT_EQ(LinesSaying(atStart, "Chronos Init Done!"), 0);

    Steps(2);
    Chronos::WaitOnRealtimeSecond([&] { ran++; }, 0);
    Steps(2);
    EXPECT_EQ(ran, 4);
    EXPECT_EQ(LinesSaying(engine::Log::TakeSince(), "Chronos Init Done!"), 1);
}

TEST_F(ChronosTest, PauseHoldsGameTimeWaitsButNotRealTimeWaits) {
    bool game = false;
    bool real = false;
    world.GetTime().timeScale = 0;
    Chronos::WaitOnSecond([&] { game = true; }, 0.5f);
    Chronos::WaitOnRealtimeSecond([&] { real = true; }, 0.5f);

    Steps(1);
    EXPECT_FALSE(real);  // not before its delay
    Steps(1);
    EXPECT_TRUE(real);
    // Another 10 s of real time, twenty times the game-time delay, and the paused wait must still
    // hold.
    Steps(40);
    EXPECT_FALSE(game);

    world.GetTime().timeScale = 1;
    Steps(2);
    EXPECT_TRUE(game);
}

TEST_F(ChronosTest, ZeroDelayNeverRunsInsideTheCall) {
    int ran = 0;
    Chronos::WaitOnSecond([&] { ran++; }, 0);
    Chronos::WaitOnRealtimeSecond([&] { ran++; }, 0);
    EXPECT_EQ(ran, 0);
    world.Step(FRAME);
    EXPECT_EQ(ran, 2);
}

// A component whose update schedules a zero-delay action, to check it is not run in that frame.
class ScheduleOnUpdate : public engine::Behaviour<ScheduleOnUpdate> {
public:
    static constexpr const char* TYPE_NAME = "ScheduleOnUpdate";
    void Update() override {
        if (scheduledAt < 0) {
            scheduledAt = GetWorld().GetTime().frameCount;
            Chronos::WaitOnSecond([this] { ranAt = GetWorld().GetTime().frameCount; }, 0);
        }
    }
    long long scheduledAt = -1;
    // Stays -1 if the action never runs, which also fails the test's comparison.
    long long ranAt = -1;
};

TEST_F(ChronosTest, ZeroDelayFromAFrameRunsOnALaterFrame) {
    auto probe = world.CreateObject("Probe")->AddComponent<ScheduleOnUpdate>();
    Steps(3);
    ASSERT_GE(probe->scheduledAt, 0);
    EXPECT_GT(probe->ranAt, probe->scheduledAt);
}

TEST_F(ChronosTest, SecondPlacedHostDestroysItsObject) {
    auto first = world.CreateObject("Timers")->AddComponent<Chronos>();
    auto secondObject = world.CreateObject("MoreTimers");
    std::weak_ptr<engine::GameObject> second = secondObject;
    secondObject->AddComponent<Chronos>();
    // The test's own strong reference must go before the step, or the weak one could never expire.
    secondObject.reset();
    world.Step(FRAME);

    EXPECT_TRUE(second.expired());
    EXPECT_EQ(Chronos::instance(), first.get());
    EXPECT_NE(world.FindObjectByName("Timers"), nullptr);

    bool ran = false;
    Chronos::WaitOnRealtimeSecond([&] { ran = true; }, 0);
    EXPECT_EQ(HostCount(), 0);  // the placed host serves the waits
    world.Step(FRAME);
    EXPECT_TRUE(ran);
}

TEST_F(ChronosTest, EachWorldHasItsOwnHost) {
    PrefsTestFolder otherFolder;
    engine::World other{engine::WorldOptions{otherFolder.Path()}};
    bool ranHere = false;
    bool ranThere = false;
    Chronos::WaitOnSecond([&] { ranHere = true; }, 0);
    {
        engine::World::Scope there(other);
        Chronos::WaitOnSecond([&] { ranThere = true; }, 0);
        EXPECT_NE(other.FindObjectByName("[UTILITY]Chronos"), nullptr);
    }
    // Steps only the fixture's world, so the other world's callback must stay pending until its
    // own step.
    world.Step(FRAME);
    EXPECT_TRUE(ranHere);
    EXPECT_FALSE(ranThere);
    other.Step(FRAME);
    EXPECT_TRUE(ranThere);
}

}  // namespace
}  // namespace game
