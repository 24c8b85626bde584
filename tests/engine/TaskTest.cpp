/*
 * Checks how coroutine tasks start, wait, resume and end when a component hosts them in a world. A
 * test starts a task on the host, steps the world by hand and compares the lines that the
 * coroutines wrote into a shared list. Guard objects inside the coroutines add a line when a frame
 * is destroyed, which makes cleanup visible as well as progress. Parameterized suites repeat the
 * same checks over the kinds of wait, the ways a host can be lost and the ways a task can end its
 * own host. The list has to outlive the world, because tasks still suspended at teardown write to
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "PrefsTestFolder.h"
#include "engine/scene/World.h"
#include "engine/tasks/Task.h"

using namespace engine;

namespace {

// Shorter than the 0.02 s physics step, so some frames have no physics step at all.
constexpr double FRAME = 1.0 / 60;
using Calls = std::vector<std::string>;

// Hosts tasks; can start one from inside its per-frame step.
class Host : public Behaviour<Host> {
public:
    static constexpr const char* TYPE_NAME = "Host";
    void Update() override {
        // The action is moved out before it is called, so it runs once and may set a new one for
        // the next frame without destroying itself while it runs.
        if (auto f = std::exchange(onUpdate, {})) f(*this);
    }
    std::function<void(Host&)> onUpdate;
};

// Writes a line when the coroutine frame that owns it goes away.
struct FrameGuard {
    // Not owned: the list must live longer than the coroutine frame, including one that is freed
    // only at world teardown.
    Calls* calls;
    std::string line;
    FrameGuard(Calls* calls, std::string line) : calls(calls), line(std::move(line)) {}
    // A copy would write the line a second time and make one freed frame look like two.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    ~FrameGuard() { calls->push_back(line); }
};

// Apart from PHYSICS and the one-frame kinds, these waits are already satisfied when they begin.
// They are the ones that could wrongly resume at once.
enum class WAIT { FRAME, PHYSICS, GAME_SECONDS_0, REAL_SECONDS_0, UNTIL_TRUE, FINISHED_TASK, NESTED };

// The co_return is what makes this a coroutine. It ends without a single wait, so its handle is
// finished as soon as it has been started.
Task Nothing() { co_return; }

// The name is taken by value because a coroutine keeps its parameters in its frame; a reference to
// the caller's temporary would dangle after the first wait. For "worker" and 3 frames the lines
// are begin, 1, 2, 3, end, freed.
Task NestedFrames(Calls* calls, std::string name, int frames) {
    // Declared first and so destroyed last: "freed" comes after "end". When the task is stopped in
    // the middle, "freed" appears without "end".
    FrameGuard guard(calls, name + " freed");
    calls->push_back(name + " begin");
    for (int i = 0; i < frames; i++) {
        co_await NextFrame{};
        calls->push_back(name + " " + std::to_string(i + 1));
    }
    calls->push_back(name + " end");
}

// "before", one wait of the given kind, then "after" with the frame it resumed in.
Task AfterWait(Calls* calls, WAIT kind, TaskHandle finished) {
    calls->push_back("before");
    switch (kind) {
        case WAIT::FRAME: co_await NextFrame{}; break;
        case WAIT::PHYSICS: co_await NextPhysicsStep{}; break;
        case WAIT::GAME_SECONDS_0: co_await WaitSeconds{0}; break;
        case WAIT::REAL_SECONDS_0: co_await WaitRealSeconds{0}; break;
        case WAIT::UNTIL_TRUE: co_await WaitUntil{[] { return true; }}; break;
        case WAIT::FINISHED_TASK: co_await WaitTask{finished}; break;
        case WAIT::NESTED: co_await NestedFrames(calls, "child", 1); break;
    }
    // The frame is read after the wait, so the number tells when the task resumed and not when it
    // started.
    calls->push_back("after@" + std::to_string(World::Current()->GetTime().frameCount));
}

bool HasLine(const Calls& calls, const std::string& line) {
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}
bool HasPrefix(const Calls& calls, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the start of the text, which makes
    // rfind a test for a prefix.
    for (auto& c : calls)
        if (c.rfind(prefix, 0) == 0) return true;
    return false;
}

class TaskTest : public ::testing::Test {
protected:
    void StepFrames(int frames) {
        for (int i = 0; i < frames; i++) world.Step(FRAME);
    }
    // Steps until `done` holds, at most `limit` frames; returns the frames stepped.
    int StepUntil(const std::function<bool()>& done, int limit = 600) {
        int frames = 0;
        // The condition is checked before the first step, so 0 is returned if it already holds.
        // The limit keeps a wait that never ends from hanging the run, so callers check the
        // condition again afterwards.
        while (!done() && frames < limit) {
            world.Step(FRAME);
            frames++;
        }
        return frames;
    }
    long long Frame() { return world.GetTime().frameCount; }

    // Declared before the world, which receives its path, so the folder is removed only after the
    // world is gone.
    PrefsTestFolder dir;
    Calls calls;  // before the world: frames it frees at teardown may still write here
    World world{WorldOptions{dir.Path()}};
    std::shared_ptr<GameObject> object = world.CreateObject("host");
    std::shared_ptr<Host> host = object->AddComponent<Host>();
};

struct WaitCase {
    const char* name;
    WAIT kind;
};
// GoogleTest picks this up to show the case by name in its messages instead of dumping its bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class TaskWaitTest : public TaskTest, public ::testing::WithParamInterface<WaitCase> {
protected:
    TaskHandle Finished() {
        // The task runs to its end inside StartTask, so the handle is finished before any frame
        // has been stepped.
        TaskHandle h = host->StartTask(Nothing());
        EXPECT_FALSE(h.Running());
        return h;
    }
};

TEST_P(TaskWaitTest, StartingStopsAtTheFirstWait) {
    StepFrames(2);
    // A finished handle is made for each kind of wait, but only FINISHED_TASK uses it.
    host->StartTask(AfterWait(&calls, GetParam().kind, Finished()));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "before");
    // Checked before any step, so even a wait that is already satisfied must give control back to
    // StartTask.
    EXPECT_FALSE(HasPrefix(calls, "after@"));
    StepUntil([&] { return HasPrefix(calls, "after@"); });
    EXPECT_TRUE(HasPrefix(calls, "after@"));
}

TEST_P(TaskWaitTest, ResumesOnALaterFrameThanItStartedIn) {
    StepFrames(2);
    long long startedIn = -1;
    // Starting from Update is the hard case: frame tasks resume after Update within the same step,
    // so a new task could be picked up in the very frame that started it.
    host->onUpdate = [&](Host& h) {
        startedIn = Frame();
        h.StartTask(AfterWait(&calls, GetParam().kind, Finished()));
    };
    StepUntil([&] { return HasPrefix(calls, "after@"); });
    // The start value of -1 would let the last comparison pass for nothing if Update had never
    // run.
    ASSERT_GT(startedIn, 0);
    ASSERT_TRUE(HasPrefix(calls, "after@"));
    long long resumedIn = -1;
    for (auto& c : calls)
        if (c.rfind("after@", 0) == 0) resumedIn = std::stoll(c.substr(6));
    EXPECT_GT(resumedIn, startedIn);
}

// The last argument turns each case name into part of the test's name, so the names must be unique
// and contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tasks, TaskWaitTest,
                         ::testing::Values(WaitCase{"next_frame", WAIT::FRAME}, WaitCase{"physics", WAIT::PHYSICS},
                                           WaitCase{"game_seconds_0", WAIT::GAME_SECONDS_0},
                                           WaitCase{"real_seconds_0", WAIT::REAL_SECONDS_0},
                                           WaitCase{"until_true", WAIT::UNTIL_TRUE},
                                           WaitCase{"finished_task", WAIT::FINISHED_TASK},
                                           WaitCase{"nested", WAIT::NESTED}),
                         [](const auto& info) { return std::string(info.param.name); });

// Logs its steps next to the tasks it runs, to show where in the frame each wait resumes.
class PhaseLogger : public Behaviour<PhaseLogger> {
public:
    static constexpr const char* TYPE_NAME = "PhaseLogger";
    explicit PhaseLogger(Calls* calls) : calls(calls) {}
    void FixedUpdate() override { calls->push_back("FixedUpdate"); }
    void Update() override { calls->push_back("Update"); }

private:
    Calls* calls;
};

// Never returns; the frame stays suspended between lines until the host or the world ends it.
Task LogEach(Calls* calls, WAIT kind, std::string line) {
    for (;;) {
        if (kind == WAIT::PHYSICS)
            co_await NextPhysicsStep{};
        else
            co_await NextFrame{};
        calls->push_back(line);
    }
}

TEST_F(TaskTest, WaitsResumeInTheirPhaseOfTheFrame) {
    auto logger = object->AddComponent<PhaseLogger>(&calls);
    logger->StartTask(LogEach(&calls, WAIT::FRAME, "frame task"));
    logger->StartTask(LogEach(&calls, WAIT::PHYSICS, "physics task"));
    StepFrames(1);  // no physics step yet in the first 1/60 s
    // The tasks were started before the step, so this is already a later frame for them and the
    // frame task may resume. It does so after Update.
    EXPECT_EQ(calls, (Calls{"Update", "frame task"}));
    calls.clear();
    world.Step(0.03);  // 0.0167 carried + 0.03: two physics steps, each callbacks then tasks
    // A frame with two physics steps still resumes the frame task once, and each physics step
    // finishes its tasks before the next one begins.
    EXPECT_EQ(calls, (Calls{"FixedUpdate", "physics task", "FixedUpdate", "physics task", "Update", "frame task"}));
}

// The counter is touched only on resuming. Freeing the suspended frame at teardown leaves it
// alone, so it may point to a local of the test that is gone by then.
Task CountFrames(int* frames) {
    for (;;) {
        co_await NextFrame{};
        (*frames)++;
    }
}

Task CountPhysics(int* steps) {
    for (;;) {
        co_await NextPhysicsStep{};
        (*steps)++;
    }
}

TEST_F(TaskTest, NextFrameOncePerFrameNextPhysicsStepOncePerStep) {
    int frames = 0, steps = 0;
    host->StartTask(CountFrames(&frames));
    host->StartTask(CountPhysics(&steps));
    StepFrames(60);
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(steps, 50);  // 1 s of game time in 0.02 s steps
    // A time scale of 0 stops game time and with it the physics steps, while frames go on: 60 + 30
    // = 90 frames, still 50 steps.
    world.GetTime().timeScale = 0;
    StepFrames(30);
    EXPECT_EQ(frames, 90);
    EXPECT_EQ(steps, 50);
}

Task WaitGame(double seconds, bool* done) {
    co_await WaitSeconds{seconds};
    *done = true;
}

Task WaitReal(double seconds, bool* done) {
    co_await WaitRealSeconds{seconds};
    *done = true;
}

TEST_F(TaskTest, WaitSecondsRunsOnGameTime) {
    bool done = false;
    world.GetTime().timeScale = 0;
    host->StartTask(WaitGame(0.5, &done));
    StepFrames(120);  // two real seconds, no game time
    EXPECT_FALSE(done);
    world.GetTime().timeScale = 0.5f;
    // Taken after the paused stretch, so the measurement would show it if paused frames had
    // counted towards the wait.
    double start = world.GetTime().time;
    StepUntil([&] { return done; });
    ASSERT_TRUE(done);
    double waited = world.GetTime().time - start;
    EXPECT_GE(waited, 0.5 - 1e-6);
    // At half speed a frame adds 1/120 s of game time, so the wait may overshoot by at most that
    // much. The small extra term allows for rounding.
    EXPECT_LT(waited, 0.5 + 0.5 * FRAME + 1e-6);
}

TEST_F(TaskTest, WaitRealSecondsRunsWhilePaused) {
    bool done = false;
    world.GetTime().timeScale = 0;
    double start = world.GetTime().realtimeSinceStartup;
    host->StartTask(WaitReal(0.5, &done));
    StepUntil([&] { return done; });
    ASSERT_TRUE(done);
    double waited = world.GetTime().realtimeSinceStartup - start;
    EXPECT_GE(waited, 0.5 - 1e-9);
    EXPECT_LT(waited, 0.5 + FRAME + 1e-9);
    // Game time has not moved at all, so the wait can only have been measured on the real clock.
    EXPECT_EQ(world.GetTime().time, 0);
}

Task WaitFlag(std::shared_ptr<bool> flag, bool* done) {
    // Named first: g++ 12 destroys a lambda temporary inside a co_await twice.
    auto raised = [flag] { return *flag; };
    co_await WaitUntil{raised};
    *done = true;
}

TEST_F(TaskTest, WaitUntilResumesOnceConditionHolds) {
    // Shared ownership makes copies countable: the task's parameter and its condition each hold
    // one while it waits.
    auto flag = std::make_shared<bool>(false);
    bool done = false;
    host->StartTask(WaitFlag(flag, &done));
    StepFrames(10);
    EXPECT_FALSE(done);
    *flag = true;
    // The condition is tried again each frame, so one step after the flag rises is enough.
    StepFrames(1);
    EXPECT_TRUE(done);
    // The condition's copy of the flag went away with the task, exactly once.
    EXPECT_EQ(flag.use_count(), 1);
}

Task WaitOther(TaskHandle other, Calls* calls) {
    co_await WaitTask{other};
    calls->push_back("waiter resumed");
}

TEST_F(TaskTest, WaitTaskResumesAfterOtherEnds) {
    TaskHandle worker = host->StartTask(NestedFrames(&calls, "worker", 3));
    EXPECT_TRUE(worker.Running());
    host->StartTask(WaitOther(worker, &calls));
    StepUntil([&] { return HasLine(calls, "waiter resumed"); }, 20);
    // The worker's frame is gone before the waiter resumes, so code after WaitTask can count on
    // the other task's locals being destroyed.
    EXPECT_EQ(calls, (Calls{"worker begin", "worker 1", "worker 2", "worker 3", "worker end", "worker freed",
                            "waiter resumed"}));
    EXPECT_FALSE(worker.Running());
}

Task Parent(Calls* calls, int childFrames) {
    FrameGuard guard(calls, "parent freed");
    calls->push_back("parent begin");
    co_await NestedFrames(calls, "child", childFrames);
    calls->push_back("parent after child");
    co_await NextFrame{};
    calls->push_back("parent end");
}

TEST_F(TaskTest, AwaitingNestedTaskRunsItToItsEnd) {
    TaskHandle h = host->StartTask(Parent(&calls, 2));
    // No step has run yet: awaiting a nested task runs it straight on to its own first wait,
    // inside the same StartTask call.
    EXPECT_EQ(calls, (Calls{"parent begin", "child begin"}));
    StepUntil([&] { return !h.Running(); }, 20);
    // The child is freed before the parent goes on, so its cleanup is finished when the line after
    // the co_await runs.
    EXPECT_EQ(calls, (Calls{"parent begin", "child begin", "child 1", "child 2", "child end", "child freed",
                            "parent after child", "parent end", "parent freed"}));
}

TEST_F(TaskTest, StopByHandleEndsTaskAndNestedChild) {
    // With 100 frames to go the child is certain to be suspended when the stop comes three steps
    // later.
    TaskHandle h = host->StartTask(Parent(&calls, 100));
    StepFrames(3);
    ASSERT_TRUE(h.Running());
    host->StopTask(h);
    EXPECT_FALSE(h.Running());
    // StopTask must free both frames before it returns. This copy then shows whether later steps
    // add anything.
    Calls atStop = calls;
    EXPECT_TRUE(HasLine(calls, "child freed"));
    EXPECT_TRUE(HasLine(calls, "parent freed"));
    StepFrames(5);
    EXPECT_EQ(calls, atStop);
    EXPECT_FALSE(HasLine(calls, "parent after child"));
    EXPECT_EQ(world.Tasks().RunningCount(), 0u);
}

struct HostLossCase {
    const char* name;
    std::function<void(World&, GameObject&, Host&)> lose;
    bool deferred;  // destroys wait for the end of the frame; the rest act at once
};
void PrintTo(const HostLossCase& c, std::ostream* os) { *os << c.name; }

class TaskHostLossTest : public TaskTest, public ::testing::WithParamInterface<HostLossCase> {};

TEST_P(TaskHostLossTest, EndsTaskAndNestedChild) {
    const HostLossCase& c = GetParam();
    TaskHandle h = host->StartTask(Parent(&calls, 100));
    StepFrames(3);
    ASSERT_TRUE(h.Running());
    // The child is suspended inside the parent here, so losing the host has to end two coroutine
    // frames, not one.
    c.lose(world, *object, *host);
    if (c.deferred) {
        StepFrames(1);
    } else {
        EXPECT_FALSE(h.Running());
        // Coming straight back, before any frame, does not revive it.
        object->SetActive(true);
        // A scheduler that only looked at the host's state when resuming would miss the short gap
        // and carry on with the task.
        host->SetEnabled(true);
    }
    EXPECT_FALSE(h.Running());
    EXPECT_TRUE(HasLine(calls, "child freed"));
    EXPECT_TRUE(HasLine(calls, "parent freed"));
    Calls atLoss = calls;
    StepFrames(5);
    EXPECT_EQ(calls, atLoss);
    EXPECT_EQ(world.Tasks().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, TaskHostLossTest,
    ::testing::Values(HostLossCase{"deactivated", [](World&, GameObject& o, Host&) { o.SetActive(false); }, false},
                      HostLossCase{"disabled", [](World&, GameObject&, Host& h) { h.SetEnabled(false); }, false},
                      HostLossCase{"object_destroyed", [](World& w, GameObject& o, Host&) { w.Destroy(o); }, true},
                      HostLossCase{"component_destroyed", [](World& w, GameObject&, Host& h) { w.Destroy(h); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, InactiveHostStartsNothing) {
    object->SetActive(false);
    // Calling the coroutine only creates it; StartTask is what runs the body. As the body never
    // begins, its guard is never built and not even a "freed" line appears.
    TaskHandle h = host->StartTask(NestedFrames(&calls, "task", 1));
    EXPECT_FALSE(h.Running());
    object->SetActive(true);
    StepFrames(3);
    EXPECT_TRUE(calls.empty());  // not a single line of it ran
}

enum class SELF_HARM { DEACTIVATE, DISABLE, DESTROY_OBJECT, STOP_ALL };

void Harm(Host& h, SELF_HARM how) {
    switch (how) {
        case SELF_HARM::DEACTIVATE: h.Owner().SetActive(false); break;
        case SELF_HARM::DISABLE: h.SetEnabled(false); break;
        // Takes effect at the end of the frame, unlike the other three, so the calling task still
        // has a living host for the rest of its run.
        case SELF_HARM::DESTROY_OBJECT: h.GetWorld().Destroy(h.Owner()); break;
        case SELF_HARM::STOP_ALL: h.StopAllTasks(); break;
    }
}

Task HarmsOwnHost(Host* h, SELF_HARM how, Calls* calls) {
    FrameGuard guard(calls, "freed");
    co_await NextFrame{};
    Harm(*h, how);
    // Still runs although the task has just been ended: the frame must be kept until the coroutine
    // reaches its next wait, because freeing it under running code would destroy locals in use.
    calls->push_back("harmed");
    co_await NextFrame{};
    calls->push_back("resumed after harm");
}

Task ChildHarmsHost(Host* h, SELF_HARM how, Calls* calls) {
    FrameGuard guard(calls, "child freed");
    // Comes before the child's first wait, so the host is lost while the parent is still inside
    // its co_await of the child.
    Harm(*h, how);
    calls->push_back("child harmed");
    co_await NextFrame{};
    calls->push_back("child resumed after harm");
}

Task ParentOfHarmfulChild(Host* h, SELF_HARM how, Calls* calls) {
    FrameGuard guard(calls, "parent freed");
    // Waiting first moves the harm into a world step, so it happens while tasks are being resumed
    // and not inside StartTask.
    co_await NextFrame{};
    co_await ChildHarmsHost(h, how, calls);
    calls->push_back("parent resumed after harm");
}

struct SelfHarmCase {
    const char* name;
    SELF_HARM how;
};
void PrintTo(const SelfHarmCase& c, std::ostream* os) { *os << c.name; }

class TaskSelfHarmTest : public TaskTest, public ::testing::WithParamInterface<SelfHarmCase> {};

TEST_P(TaskSelfHarmTest, TaskEndingItsOwnHostStopsCleanly) {
    TaskHandle h = host->StartTask(HarmsOwnHost(host.get(), GetParam().how, &calls));
    StepFrames(4);
    EXPECT_FALSE(h.Running());
    // The exact order matters: "freed" before "harmed" would mean that the frame was destroyed
    // while it was still running.
    EXPECT_EQ(calls, (Calls{"harmed", "freed"}));
}

TEST_P(TaskSelfHarmTest, NestedChildEndingTheHostStopsItsParentToo) {
    TaskHandle h = host->StartTask(ParentOfHarmfulChild(host.get(), GetParam().how, &calls));
    StepFrames(4);
    EXPECT_FALSE(h.Running());
    EXPECT_TRUE(HasLine(calls, "child harmed"));
    EXPECT_TRUE(HasLine(calls, "child freed"));
    EXPECT_TRUE(HasLine(calls, "parent freed"));
    EXPECT_FALSE(HasLine(calls, "child resumed after harm"));
    // The parent did nothing wrong itself, but it shares the host and must not be resumed when its
    // child is cut off.
    EXPECT_FALSE(HasLine(calls, "parent resumed after harm"));
    EXPECT_EQ(world.Tasks().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Tasks, TaskSelfHarmTest,
                         ::testing::Values(SelfHarmCase{"deactivate", SELF_HARM::DEACTIVATE},
                                           SelfHarmCase{"disable", SELF_HARM::DISABLE},
                                           SelfHarmCase{"destroy_object", SELF_HARM::DESTROY_OBJECT},
                                           SelfHarmCase{"stop_all", SELF_HARM::STOP_ALL}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, TaskEndsByItselfAndHandleReadsSo) {
    TaskHandle h = host->StartTask(NestedFrames(&calls, "task", 2));
    EXPECT_TRUE(h.Running());
    // Two steps satisfy the two waits; the third is slack and must add nothing after "task freed".
    StepFrames(3);
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(calls.back(), "task freed");
    EXPECT_EQ(world.Tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, WorldTeardownFreesSuspendedTasks) {
    // Declared outside the block so that it is still there when the world's destructor frees the
    // suspended frames.
    Calls teardown;
    {
        PrefsTestFolder other;
        World w{WorldOptions{other.Path()}};
        auto o = w.CreateObject("host");
        auto h = o->AddComponent<Host>();
        h->StartTask(Parent(&teardown, 100));
        // One step leaves both parent and child suspended, so the two lines can come only from
        // teardown.
        w.Step(FRAME);
    }
    EXPECT_TRUE(HasLine(teardown, "child freed"));
    EXPECT_TRUE(HasLine(teardown, "parent freed"));
}

}  // namespace
