/*
 * Checks how prefabs and audio clips are loaded by sequences that run as tasks on a host component
 * and answer through a callback. The fixture registers one template and one clip, a test starts a
 * sequence on the host, and stepping the world by whole physics steps lets the result arrive. A
 * Delivery notes what the callback saw, so tests can compare the clone during the call with the
 * clone afterwards. The last test leaves loading aside and covers the name list and background
 * counter of ResourceManager.
 */
#include "game/presentation/PreLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/MDL.h"
#include "game/presentation/ResourceManager.h"

namespace game {
namespace {

// Stepping by exactly this much makes one frame equal one physics step, so a count of frames is
// also a count of physics steps while the time scale is 1.
constexpr double ONE_PHYSICS_STEP = engine::Time::FIXED_DELTA_TIME;
const std::string TEMPLATE_PATH = "Prefabs/UI/Test";
const std::string CLIP_PATH = "Audio/SFX/Test";
// Never registered, so a load of it has to take the missing-asset path.
const std::string MISSING_PATH = "Prefabs/UI/Nowhere";

// Hosts the loading sequences, as the UI manager does.
class Host : public engine::Behaviour<Host> {
public:
    static constexpr const char* TYPE_NAME = "Host";
};

// What one callback saw: whether it came, what it got and the clone's state at that moment.
struct Delivery {
    // A count and not a flag, so that a repeated callback is noticed as well as a missing one.
    int calls = 0;
    std::shared_ptr<engine::GameObject> object;
    // Has to be sampled inside the callback: an inactive clone is switched off right after it, and
    // a later look would miss that it was active.
    bool activeDuringCallback = false;
    long long physicsStepsAtCall = -1;
};

class PreLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        MDL::isDebugBuild = true;
        // Throws away earlier log lines, so the warnings a test finds come from its own loads.
        engine::Log::TakeSince();
        world.Resources().RegisterPrefab(TEMPLATE_PATH, [] {
            auto t = std::make_shared<engine::GameObject>("T");
            // Three different non-zero values, so a lost, reset or swapped coordinate shows up in
            // the clone.
            t->GetTransform().SetLocalPosition({1, 2, 3});
            return t;
        });
        world.Resources().RegisterClip(CLIP_PATH, engine::AudioClip{});
        host = world.CreateObject("Host")->AddComponent<Host>();
    }

    // The returned callback keeps a reference to the Delivery, which must therefore outlive any
    // step in which the sequence can still answer.
    PreLoader::ObjectCallback Record(Delivery& d) {
        return [this, &d](std::shared_ptr<engine::GameObject> o) {
            d.calls++;
            d.object = o;
            // A missing asset is delivered as null, so the pointer is tested before its state is
            // read.
            d.activeDuringCallback = o && o->ActiveSelf();
            d.physicsStepsAtCall = world.Resources().PhysicsSteps();
        };
    }
    // Steps frames of one physics step each until the callback came; returns how many.
    int StepsUntil(const Delivery& d, int limit = 10) {
        // Checks after each step, so 1 means the first frame delivered. Pass a fresh Delivery: one
        // that was already called would also return 1. At the limit the result is -1, which fails
        // the callers' checks for a positive count.
        for (int i = 1; i <= limit; i++) {
            world.Step(ONE_PHYSICS_STEP);
            if (d.calls) return i;
        }
        return -1;
    }
    // Reading takes the lines out of the log, so a second call does not see the warnings of the
    // first.
    bool Warned(const std::string& text) {
        for (const engine::LogLine& line : engine::Log::TakeSince())
            if (line.level == engine::LogLevel::WARNING && line.text == text) return true;
        return false;
    }

    // Declaration order matters here: the world is built from the folder's path and the scope from
    // the world. Destruction runs in reverse, so the host pointer and scope go before the world,
    // and the world before its folder.
    PrefsTestFolder folder;
    engine::World world{engine::WorldOptions{folder.Path()}};
    engine::World::Scope scope{world};
    std::shared_ptr<Host> host;
};

TEST_F(PreLoaderTest, MissingPathGivesNothingAfterOnePhysicsStepWithAWarning) {
    Delivery d;
    host->StartTask(PreLoader::Load(MISSING_PATH, Record(d)));
    EXPECT_EQ(d.calls, 0);

    EXPECT_EQ(StepsUntil(d), 1);
    EXPECT_EQ(d.object, nullptr);
    EXPECT_TRUE(Warned("This Path: " + MISSING_PATH + " may not be found, therefore return null"));
    // A further step shows that the sequence has ended and does not call twice.
    world.Step(ONE_PHYSICS_STEP);
    EXPECT_EQ(d.calls, 1);
}

TEST_F(PreLoaderTest, AssetOfAnotherKindIsTreatedAsMissing) {
    Delivery asObject;
    // The optional separates a callback that never came (no value) from one that came with a null
    // clip, which is the result expected here.
    std::optional<std::shared_ptr<engine::AudioClip>> asClip;
    host->StartTask(PreLoader::Load(CLIP_PATH, Record(asObject)));
    host->StartTask(PreLoader::LoadAudio(TEMPLATE_PATH, [&](auto clip) { asClip = clip; }));
    for (int i = 0; i < 4; i++) world.Step(ONE_PHYSICS_STEP);

    EXPECT_EQ(asObject.calls, 1);
    EXPECT_EQ(asObject.object, nullptr);
    ASSERT_TRUE(asClip.has_value());
    EXPECT_EQ(*asClip, nullptr);
    auto lines = engine::Log::TakeSince();
    int warnings = 0;
    for (auto& line : lines)
        if (line.level == engine::LogLevel::WARNING && line.text.starts_with("This Path: ")) warnings++;
    // One warning for each of the two mismatched loads, the clip asked for as an object and the
    // template asked for as audio.
    EXPECT_EQ(warnings, 2);
}

TEST_F(PreLoaderTest, ResultNeverArrivesBeforeAPhysicsStep) {
    Delivery d;
    host->StartTask(PreLoader::Load(TEMPLATE_PATH, Record(d)));
    EXPECT_EQ(d.calls, 0);          // not in the step that starts it
    world.GetTime().timeScale = 0;  // frames go on, physics does not
    // Ten frames of 0.25 seconds pass 2.5 seconds of real time without a physics step, so a
    // sequence that merely waited for frames or real time would have answered by now.
    for (int i = 0; i < 10; i++) world.Step(0.25);
    EXPECT_EQ(d.calls, 0);

    world.GetTime().timeScale = 1;
    EXPECT_GT(StepsUntil(d), 0);
    EXPECT_GE(d.physicsStepsAtCall, 1);
}

TEST_F(PreLoaderTest, LoadClonesAtTheSceneRoot) {
    Delivery d;
    host->StartTask(PreLoader::Load(TEMPLATE_PATH, Record(d)));
    EXPECT_GT(StepsUntil(d), 0);

    ASSERT_NE(d.object, nullptr);
    // The clone keeps the template's name exactly, with no suffix added.
    EXPECT_EQ(d.object->name, "T");
    EXPECT_TRUE(d.object->InWorld());
    EXPECT_EQ(d.object->GetTransform().Parent(), nullptr);
    EXPECT_NE(d.object, world.Resources().Load(TEMPLATE_PATH).prefab);  // a clone, not the template
    EXPECT_TRUE(d.object->ActiveSelf());
    world.Step(ONE_PHYSICS_STEP);
    EXPECT_EQ(d.calls, 1);
}

TEST_F(PreLoaderTest, InactiveCloneUnderAParentIsActiveDuringTheCallback) {
    auto parent = world.CreateObject("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    Delivery d;
    // The last argument asks for an inactive clone. It is still active in the callback, so the
    // receiver can set it up before it is switched off.
    host->StartTask(PreLoader::Load(TEMPLATE_PATH, Record(d), parent, false));
    EXPECT_GT(StepsUntil(d), 0);

    ASSERT_NE(d.object, nullptr);
    EXPECT_TRUE(d.activeDuringCallback);
    EXPECT_FALSE(d.object->ActiveSelf());
    EXPECT_EQ(d.object->GetTransform().Parent(), parent.get());
    EXPECT_EQ(d.object->GetTransform().LocalPosition(), (engine::Vec3{1, 2, 3}));  // local placement kept
    // The parent's x of 10 plus the local x of 1 gives 11; the template's position is taken as
    // local to the parent.
    EXPECT_EQ(d.object->GetTransform().Position(), (engine::Vec3{11, 2, 3}));
}

TEST_F(PreLoaderTest, ActiveFlagAloneSetsTheCloneAfterTheCallback) {
    Delivery off;
    Delivery on;
    // Here the third argument is the active flag itself. With no parent given, the clone goes to
    // the scene root, as the last check confirms.
    host->StartTask(PreLoader::Load(TEMPLATE_PATH, Record(off), false));
    host->StartTask(PreLoader::Load(TEMPLATE_PATH, Record(on), true));
    for (int i = 0; i < 4; i++) world.Step(ONE_PHYSICS_STEP);

    ASSERT_NE(off.object, nullptr);
    ASSERT_NE(on.object, nullptr);
    EXPECT_TRUE(off.activeDuringCallback);
    EXPECT_FALSE(off.object->ActiveSelf());
    EXPECT_TRUE(on.object->ActiveSelf());
    EXPECT_EQ(off.object->GetTransform().Parent(), nullptr);
}

TEST_F(PreLoaderTest, LoadRawHandsOverTheTemplateItself) {
    Delivery raw;
    host->StartTask(PreLoader::LoadRaw(TEMPLATE_PATH, Record(raw)));
    EXPECT_GT(StepsUntil(raw), 0);
    ASSERT_NE(raw.object, nullptr);
    EXPECT_EQ(raw.object, world.Resources().Load(TEMPLATE_PATH).prefab);
    EXPECT_FALSE(raw.object->InWorld());

    // Changes the shared template, not a copy. The effect stays inside this test, because the
    // fixture builds a new world for each one.
    raw.object->name = "Changed";  // every later clone follows the template
    Delivery clone;
    host->StartTask(PreLoader::Load(TEMPLATE_PATH, Record(clone)));
    EXPECT_GT(StepsUntil(clone), 0);
    ASSERT_NE(clone.object, nullptr);
    EXPECT_EQ(clone.object->name, "Changed");
}

TEST_F(PreLoaderTest, LoadAudioGivesTheClip) {
    std::shared_ptr<engine::AudioClip> clip;
    int calls = 0;
    host->StartTask(PreLoader::LoadAudio(CLIP_PATH, [&](auto c) {
        calls++;
        clip = c;
    }));
    for (int i = 0; i < 4; i++) world.Step(ONE_PHYSICS_STEP);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(clip, nullptr);
    EXPECT_EQ(clip, world.Resources().Load(CLIP_PATH).clip);
}

TEST_F(PreLoaderTest, SequenceWhoseHostIsGoneNeverCalls) {
    Delivery d;
    host->StartTask(PreLoader::Load(TEMPLATE_PATH, Record(d)));
    // The host goes before any frame has run, with the sequence still waiting. Six steps are well
    // over the one that a load normally needs.
    world.Destroy(host->Owner());
    for (int i = 0; i < 6; i++) world.Step(ONE_PHYSICS_STEP);
    EXPECT_EQ(d.calls, 0);
}

TEST_F(PreLoaderTest, GetFindsTheComponentOrNothing) {
    auto o = world.CreateObject("Screen");
    EXPECT_EQ(PreLoader::Get<Host>(o.get()), nullptr);
    auto h = o->AddComponent<Host>();
    EXPECT_EQ(PreLoader::Get<Host>(o.get()), h.get());
    // A null object is accepted and gives null, so callers can pass on a failed lookup unchecked.
    EXPECT_EQ(PreLoader::Get<Host>(nullptr), nullptr);
}

TEST(ResourceManagerTest, ReloadNameReplacesTheUsedNames) {
    PrefsTestFolder folder;
    engine::World world{engine::WorldOptions{folder.Path()}};
    // Opened before Instance is asked for, so that the manager is looked up with this world as the
    // current one.
    engine::World::Scope scope(world);
    ResourceManager* rm = ResourceManager::Instance();
    ASSERT_NE(rm, nullptr);
    EXPECT_EQ(rm->maxColor, 5);
    rm->names = {"Ava", "Bo", "Cy"};
    // A leftover name that must be gone afterwards: the list is replaced by the names, not
    // extended with them.
    rm->usedName = {"Old"};
    rm->ReloadName();
    EXPECT_EQ(rm->usedName, (std::vector<std::string>{"Ava", "Bo", "Cy"}));
    // A null background is accepted and still counted, so two calls bring the counter to 2.
    rm->ChangeBackground(nullptr);
    rm->ChangeBackground(nullptr);
    EXPECT_EQ(rm->counter, 2);
}

}  // namespace
}  // namespace game
