/*
 * Tests how a World's resource registry builds, shares and hands out assets. The fixture registers
 * a prefab builder that counts its runs, so the tests can tell a fresh build from a reused
 * template. Async loads are measured in physics steps: the caller passes the current step count to
 * IsDone, and the tests move that count by stepping the world with chosen frame lengths. A
 * coroutine task at the end waits on a load in the same way.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tasks/Task.h"

using namespace engine;

namespace {

// Shorter than the 0.02 s physics step, so a single frame may run no physics step at all.
constexpr double FRAME = 1.0 / 60;
constexpr const char* GUNNER = "Prefabs/Units/Gunner/S001_01";

class Gun : public Behaviour<Gun> {
public:
    static constexpr const char* TYPE_NAME = "Gun";
    // The fixture's builder changes this to 9, so a clone that reads 9 must have copied the
    // template and not the default.
    int damage = 4;
};

// Starts a load from inside a physics step and looks at it in the same frame's update.
class PhysicsLoader : public Behaviour<PhysicsLoader> {
public:
    static constexpr const char* TYPE_NAME = "PhysicsLoader";
    void FixedUpdate() override {
        if (!request) {
            request = GetWorld().Resources().LoadAsync(GUNNER);
            madeAtStep = GetWorld().Resources().PhysicsSteps();
        }
    }
    void Update() override {
        // Keeps only the first answer after the request. A later Update would see the load done
        // and hide what the same frame saw.
        if (request && !seenInUpdate) {
            seenInUpdate = true;
            doneInSameFrame = request->IsDone(GetWorld().Resources().PhysicsSteps());
        }
    }
    std::shared_ptr<LoadRequest> request;
    long long madeAtStep = -1;
    bool seenInUpdate = false;
    bool doneInSameFrame = false;
};

class ResourceRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder captures the fixture, which owns the world and its registry, so the pointer
        // stays valid for as long as the registry can call it.
        Resources().RegisterPrefab(GUNNER, [this] {
            builds++;
            auto t = std::make_shared<GameObject>("Gunner");
            t->AddComponent<Gun>()->damage = 9;
            return t;
        });
    }
    ResourceRegistry& Resources() { return world.Resources(); }
    bool Done(const LoadRequest& r) { return r.IsDone(Resources().PhysicsSteps()); }

    PrefsTestFolder dir;
    // Declared after dir, so the folder exists before the world gets its path and is removed only
    // after the world is destroyed.
    World world{WorldOptions{dir.Path()}};
    int builds = 0;
};

TEST_F(ResourceRegistryTest, UnknownPathGivesEmptyAsset) {
    Log::TakeSince();
    EXPECT_FALSE(Resources().Has("Prefabs/Nope"));
    EXPECT_TRUE(Resources().Load("Prefabs/Nope").Empty());
    EXPECT_TRUE(Resources().Load("").Empty());
    auto request = Resources().LoadAsync("Prefabs/Nope");
    // Three frames make 0.05 s, enough for a physics step. A request for an unknown path must
    // still finish, with an empty asset, or a task waiting on it would loop forever.
    for (int i = 0; i < 3; i++) world.Step(FRAME);
    EXPECT_TRUE(Done(*request));
    EXPECT_TRUE(request->GetAsset().Empty());
    EXPECT_EQ(builds, 0);
}

TEST_F(ResourceRegistryTest, BuilderRunsOnceAndTemplateStaysOutsideScene) {
    EXPECT_TRUE(Resources().Has(GUNNER));
    EXPECT_EQ(builds, 0);  // built on first use, not on registration
    Asset a = Resources().Load(GUNNER);
    Asset b = Resources().Load(GUNNER);
    auto request = Resources().LoadAsync(GUNNER);
    EXPECT_EQ(builds, 1);
    ASSERT_NE(a.prefab, nullptr);
    EXPECT_EQ(a.prefab, b.prefab);
    EXPECT_EQ(request->GetAsset().prefab, a.prefab);
    // The template belongs to no world, is not among the roots and has not been woken; only the
    // clone made by Instantiate enters the scene.
    EXPECT_EQ(a.prefab->GetWorld(), nullptr);
    EXPECT_TRUE(world.Roots().empty());
    EXPECT_FALSE(a.prefab->GetComponent<Gun>()->Awoken());
    auto clone = world.Instantiate(*a.prefab);
    EXPECT_EQ(clone->GetComponent<Gun>()->damage, 9);
    EXPECT_EQ(builds, 1);
}

TEST_F(ResourceRegistryTest, BuilderThatMakesNothingLogsOnce) {
    int calls = 0;
    Resources().RegisterPrefab("Prefabs/Broken", [&calls] {
        calls++;
        return std::shared_ptr<GameObject>();
    });
    // Takes the lines logged so far, so that the loop below counts only what these two loads
    // write.
    Log::TakeSince();
    EXPECT_TRUE(Resources().Load("Prefabs/Broken").Empty());
    EXPECT_TRUE(Resources().Load("Prefabs/Broken").Empty());
    // The empty result is remembered as well: the second Load neither runs the builder again nor
    // logs a second error.
    EXPECT_EQ(calls, 1);
    int errors = 0;
    for (auto& line : Log::TakeSince())
        if (line.level == LogLevel::ERROR && line.text.find("Prefabs/Broken") != std::string::npos) errors++;
    EXPECT_EQ(errors, 1);
}

TEST_F(ResourceRegistryTest, ClipsLoadByPath) {
    Resources().RegisterClip("Sounds/Shot", AudioClip{"Shot", 0.25f});
    Asset a = Resources().Load("Sounds/Shot");
    ASSERT_NE(a.clip, nullptr);
    EXPECT_EQ(a.clip->name, "Shot");
    EXPECT_EQ(a.prefab, nullptr);
    EXPECT_FALSE(a.Empty());
}

TEST_F(ResourceRegistryTest, LoadAsyncCompletesOnlyAfterALaterPhysicsStep) {
    auto request = Resources().LoadAsync(GUNNER);
    EXPECT_FALSE(Done(*request));
    // Frames without a physics step do not complete it.
    world.GetTime().timeScale = 0;
    // With timeScale at 0 these frames add no game time, so the physics step count stays put
    // however many frames pass.
    for (int i = 0; i < 10; i++) world.Step(FRAME);
    EXPECT_FALSE(Done(*request));
    world.GetTime().timeScale = 1;
    world.Step(FRAME);  // 1/60 s: still short of a 0.02 s step
    EXPECT_FALSE(Done(*request));
    // Two frames add up to about 0.033 s, which passes 0.02 s and runs the first physics step
    // since the request.
    world.Step(FRAME);
    EXPECT_TRUE(Done(*request));
    EXPECT_NE(request->GetAsset().prefab, nullptr);
}

TEST_F(ResourceRegistryTest, LoadStartedInsidePhysicsStepWaitsForTheNextOne) {
    auto object = world.CreateObject("loader");
    auto loader = object->AddComponent<PhysicsLoader>();
    // Frames of exactly one step each.
    world.Step(0.02);  // Start
    world.Step(0.02);  // first FixedUpdate makes the request
    ASSERT_NE(loader->request, nullptr);
    EXPECT_TRUE(loader->seenInUpdate);
    // The request was made during this frame's physics step, and that step must not count towards
    // it. Only the step run by the next call completes the load.
    EXPECT_FALSE(loader->doneInSameFrame);
    world.Step(0.02);
    EXPECT_TRUE(Done(*loader->request));
}

// The path is taken by value so that the coroutine keeps its own copy across suspensions. out and
// finished point into the caller, which must outlive the task. The step count is read afresh after
// each wait.
Task FetchLikeTheGame(std::string path, Asset* out, bool* finished) {
    auto request = World::Current()->Resources().LoadAsync(path);
    while (!request->IsDone(World::Current()->Resources().PhysicsSteps())) co_await NextPhysicsStep{};
    *out = request->GetAsset();
    *finished = true;
}

class Host : public Behaviour<Host> {
public:
    static constexpr const char* TYPE_NAME = "Host";
};

TEST_F(ResourceRegistryTest, TaskWaitingOnLoadGetsTheTemplate) {
    auto object = world.CreateObject("host");
    auto host = object->AddComponent<Host>();
    Asset asset;
    bool finished = false;
    host->StartTask(FetchLikeTheGame(GUNNER, &asset, &finished));
    EXPECT_FALSE(finished);  // never completes inside the call
    // Five frames are about 0.083 s, several physics steps. The limit makes a task that never
    // finishes fail the test instead of hanging it.
    for (int i = 0; i < 5 && !finished; i++) world.Step(FRAME);
    ASSERT_TRUE(finished);
    ASSERT_NE(asset.prefab, nullptr);
    EXPECT_EQ(asset.prefab->name, "Gunner");
}

TEST_F(ResourceRegistryTest, RegisteringAgainRebuilds) {
    // Loading before the second registration matters: it shows that a template already built is
    // replaced, not just a builder that had yet to run.
    Asset first = Resources().Load(GUNNER);
    Resources().RegisterPrefab(GUNNER, [] { return std::make_shared<GameObject>("Gunner v2"); });
    Asset second = Resources().Load(GUNNER);
    ASSERT_NE(second.prefab, nullptr);
    EXPECT_EQ(second.prefab->name, "Gunner v2");
    EXPECT_NE(first.prefab, second.prefab);
}

}  // namespace
