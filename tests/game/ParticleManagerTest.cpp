/*
 * Tests the particle manager, then two small view components, in bare worlds without the game's
 * screens. StartParticle only starts a sequence: the clone appears some steps later, stands for
 * its lifetime and is removed, so the tests step the world until the effect is found by name or is
 * gone. Around that path they check placement, parents that vanish early or late, unknown names
 * and broken numbers, and then run each registered game effect once. The view tests cover facing
 * the camera and a button that hides its object.
 */
#include "game/presentation/ParticleManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/effects/Effects.h"
#include "engine/PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/core/MDL.h"
#include "game/presentation/DisableObject.h"
#include "game/presentation/LookAtCamera.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// One physics step per frame, so frame counts read as physics steps.
constexpr double STEP = engine::Time::FIXED_DELTA_TIME;
// Neither value is a default, so a clone that lost its template's placement or size would show it.
const Vec3 TEMPLATE_POSITION{0, 1, 0};
const Vec3 TEMPLATE_SCALE{0.5f, 0.5f, 0.5f};

// Compares each axis with a small tolerance, because positions pass through float arithmetic in
// the parent transforms.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class ParticleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MDL::isDebugBuild = true;
        // The log is shared by the whole process; this drops lines left by earlier tests, which
        // would otherwise count as this test's errors or warnings.
        engine::Log::TakeSince();
        // The template is built outside the world, so a search by name finds no "Spark" until the
        // manager has put a clone there.
        world.Resources().RegisterPrefab(std::string(Const::PARTICLE_PATH) + "Spark", [] {
            auto t = std::make_shared<GameObject>("Spark");
            t->GetTransform().SetLocalPosition(TEMPLATE_POSITION);
            t->GetTransform().SetLocalScale(TEMPLATE_SCALE);
            t->AddComponent<engine::ParticleSystem>();
            return t;
        });
        manager = ParticleManager::Instance();
        ASSERT_NE(manager, nullptr);
    }

    // Reading takes the lines out of the log, so a second call sees only what was logged since. A
    // test that wants to look at the lines themselves must do so instead of calling this.
    static bool ErrorLogged() {
        for (const auto& line : engine::Log::TakeSince())
            if (line.level == engine::LogLevel::ERROR) return true;
        return false;
    }
    // Null when no such object is in the world. The search goes by name alone, so a test that
    // starts several effects in turn must wait for one to go before it looks for the next.
    GameObject* Effect() { return world.FindObjectByName("Spark"); }
    // Steps until `done` holds; returns the number of frames taken, or -1.
    int StepUntil(const std::function<bool()>& done, int limit = 400) {
        // Steps before it checks, so a condition that already holds still costs one frame and
        // gives 1. Success is therefore above 0, which is what the callers test for.
        for (int i = 1; i <= limit; i++) {
            world.Step(STEP);
            if (done()) return i;
        }
        return -1;
    }

    // The order of these members matters: each is built from or inside the one before, and they
    // are destroyed in reverse, so the zombie's pointer and the scope go before the world, and the
    // world before its folder.
    PrefsTestFolder folder;
    engine::World world{engine::WorldOptions{folder.Path()}};
    engine::World::Scope scope{world};
    ParticleManager* manager = nullptr;
    std::shared_ptr<GameObject> zombie = world.CreateObject("Zombie");
};

TEST_F(ParticleManagerTest, EffectStandsForItsLifetimeAfterTheLoadThenGoes) {
    manager->StartParticle("Spark", Vec3{4, 0, -3}, 2, nullptr);
    EXPECT_EQ(Effect(), nullptr);

    int appeared = StepUntil([&] { return Effect() != nullptr; });
    EXPECT_EQ(appeared, 2);  // one step of waiting, one of loading
    ExpectNear(Effect()->GetTransform().Position(), {4, 0, -3});

    int shown = StepUntil([&] { return Effect() == nullptr; });
    // Two seconds of game time, plus the physics step after placement.
    EXPECT_GE(shown * STEP, 2.0);
    EXPECT_LE(shown * STEP, 2.0 + 3 * STEP);
}

TEST_F(ParticleManagerTest, EachFormPlacesTheCloneAsAsked) {
    struct Case {
        const char* what;
        std::function<void(ParticleManager&, GameObject*)> start;
        Vec3 position;  // world
        Vec3 scale;     // local
    };
    const Vec3 at{2, 3, 4};
    // A position passed in is a world position: (2, 3, 4) stays there although the parent stands
    // at x = 10. Without one, the template's own position counts from the parent: (10, 0, 0) + (0,
    // 1, 0) gives (10, 1, 0). A size replaces the template's scale on all three axes. The last row
    // hands the sequence to StartTask itself and must end like the second.
    const Case cases[] = {
        {"position", [&](ParticleManager& m, GameObject* p) { m.StartParticle("Spark", at, 1, p); }, at,
         TEMPLATE_SCALE},
        {"position and size",
         [&](ParticleManager& m, GameObject* p) { m.StartParticle("Spark", at, 1, p, 3); },
         at,
         {3, 3, 3}},
        {"template placement", [](ParticleManager& m, GameObject* p) { m.StartParticle("Spark", 1, p); },
         Vec3{10, 0, 0} + TEMPLATE_POSITION, TEMPLATE_SCALE},
        {"sequence run by the caller",
         [&](ParticleManager& m, GameObject* p) { m.StartTask(m._StartParticle("Spark", at, 1, p, 3)); },
         at,
         {3, 3, 3}},
    };
    zombie->GetTransform().SetPosition({10, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start(*manager, zombie.get());
        ASSERT_GT(StepUntil([&] { return Effect() != nullptr; }), 0);
        GameObject* fx = Effect();
        EXPECT_EQ(fx->GetTransform().Parent(), zombie.get());
        ExpectNear(fx->GetTransform().Position(), c.position);
        ExpectNear(fx->GetTransform().LocalScale(), c.scale);

        zombie->GetTransform().SetPosition({10, 0, 5});  // an effect on a walking zombie goes along
        ExpectNear(fx->GetTransform().Position(), c.position + Vec3{0, 0, 5});
        // Back to where the expected positions assume it; the template row would otherwise be off
        // by 5 in z.
        zombie->GetTransform().SetPosition({10, 0, 0});
        // The old clone must be gone, or the next case would find it and pass or fail on the wrong
        // object.
        ASSERT_GT(StepUntil([&] { return Effect() == nullptr; }), 0);
    }
}

TEST_F(ParticleManagerTest, ParentGoneBeforeTheCloneLeavesTheEffectFree) {
    manager->StartParticle("Spark", Vec3{1, 2, 3}, 1, zombie.get());
    // Destroyed before any step, while the sequence is still waiting and has made no clone.
    world.Destroy(*zombie);
    world.Step(STEP);
    // The test still holds the destroyed zombie: it must not take the clone anyway.
    ASSERT_GT(StepUntil([&] { return Effect() != nullptr; }), 0);
    EXPECT_EQ(Effect()->GetTransform().Parent(), nullptr);
    ExpectNear(Effect()->GetTransform().Position(), {1, 2, 3});
    EXPECT_GT(StepUntil([&] { return Effect() == nullptr; }), 0);
}

TEST_F(ParticleManagerTest, ParentGoneAfterTheCloneTakesTheEffectAlong) {
    manager->StartParticle("Spark", Vec3{1, 2, 3}, 5, zombie.get());
    ASSERT_GT(StepUntil([&] { return Effect() != nullptr; }), 0);
    // A reference that can be asked whether its object still lives; a plain pointer would dangle
    // once the zombie takes the clone along.
    engine::Ref<GameObject> fx(Effect());
    world.Destroy(*zombie);
    // Gives up the test's own share, so nothing here keeps the destroyed zombie in memory.
    zombie.reset();
    world.Step(STEP);
    EXPECT_FALSE(fx.Alive());
    for (int i = 0; i < 300; i++) world.Step(STEP);  // the sequence's end finds nothing to remove
    EXPECT_FALSE(ErrorLogged());
}

TEST_F(ParticleManagerTest, EffectOutlivesTheObjectThatAskedForIt) {
    auto bomb = world.CreateObject("Bomb");
    // The bomb asks for the effect and is also its parent, then goes before the clone exists, as
    // an exploding object would.
    manager->StartParticle("Spark", Vec3{0, 0, -8}, 1, bomb.get(), 2);
    world.Destroy(*bomb);
    bomb.reset();
    ASSERT_GT(StepUntil([&] { return Effect() != nullptr; }), 0);
    ExpectNear(Effect()->GetTransform().Position(), {0, 0, -8});
}

TEST_F(ParticleManagerTest, UnknownEffectShowsNothingAndHarmsNoOther) {
    // The unknown name goes first, so its failure would be in the way of the second effect if the
    // two sequences were not independent.
    manager->StartParticle("Nowhere", Vec3{}, 1, nullptr);
    manager->StartParticle("Spark", Vec3{}, 1, nullptr);
    EXPECT_GT(StepUntil([&] { return Effect() != nullptr; }), 0);
    // Other lines may be logged as well, so one warning that names the full resource path is
    // enough.
    bool warned = false;
    for (const auto& line : engine::Log::TakeSince())
        warned |= line.level == engine::LogLevel::WARNING && line.text.find("Prefabs/VFX/Nowhere") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_EQ(world.FindObjectByName("Nowhere"), nullptr);
}

TEST_F(ParticleManagerTest, BrokenLifetimeStillRemovesTheEffect) {
    // A comparison with NaN is false, so a plain wait until the time reaches the lifetime would
    // never end. The effect must instead go within 10 frames, and a NaN size must leave the
    // template's scale.
    manager->StartParticle("Spark", Vec3{}, std::nanf(""), nullptr, std::nanf(""));
    ASSERT_GT(StepUntil([&] { return Effect() != nullptr; }), 0);
    ExpectNear(Effect()->GetTransform().LocalScale(), TEMPLATE_SCALE);
    EXPECT_GT(StepUntil([&] { return Effect() == nullptr; }, 10), 0);
}

TEST_F(ParticleManagerTest, EveryGameEffectLoadsPlaysAndGoes) {
    content::Effects::Register(world);
    for (const char* name : content::Effects::NAMES) {
        SCOPED_TRACE(name);
        // Loaded directly first, so a missing prefab fails under its own name and not as a timeout
        // further down.
        engine::Asset asset = world.Resources().Load(std::string(Const::PARTICLE_PATH) + name);
        ASSERT_TRUE(asset.prefab);
        EXPECT_FALSE(asset.prefab->GetComponentsInChildren<engine::ParticleSystem>(true).empty());

        manager->StartParticle(name, Vec3{0, 0, -40}, 1, nullptr, 15);
        ASSERT_GT(StepUntil([&] { return world.FindObjectByName(name) != nullptr; }), 0);
        auto systems = world.FindObjectByName(name)->GetComponentsInChildren<engine::ParticleSystem>();
        // One more step after the clone appears gives its systems time to emit.
        world.Step(STEP);
        bool emitting = false;
        // One system with a live particle is enough; an effect may have others that start later.
        for (auto* ps : systems) emitting |= !ps->Particles().empty();
        EXPECT_TRUE(emitting);
        EXPECT_GT(StepUntil([&] { return world.FindObjectByName(name) == nullptr; }), 0);
    }
    EXPECT_FALSE(ErrorLogged());
}

class ViewBehaviourTest : public ::testing::Test {
protected:
    PrefsTestFolder folder;
    engine::World world{engine::WorldOptions{folder.Path()}};
    engine::World::Scope scope{world};
};

TEST_F(ViewBehaviourTest, LookAtCameraKeepsFacingTheGameCamera) {
    auto camObject = world.CreateObject("Camera");
    // The icon gets no camera of its own: the component finds it through the game manager's cam
    // field.
    auto gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->cam = camObject->AddComponent<engine::Camera>();
    auto icon = world.CreateObject("Icon");
    icon->GetTransform().SetPosition({1, 0, 1});
    icon->AddComponent<LookAtCamera>();

    // Two positions show that the facing is renewed and not set once. For the first, (1, 10, -9) -
    // (1, 0, 1) is (0, 10, -10), so forward becomes about (0, 0.707, -0.707).
    for (Vec3 camAt : {Vec3{1, 10, -9}, Vec3{-5, 2, 1}}) {
        camObject->GetTransform().SetPosition(camAt);
        world.Step(1.0 / 60);
        ExpectNear(icon->GetTransform().Forward(), (camAt - Vec3{1, 0, 1}).Normalized());
    }
}

TEST_F(ViewBehaviourTest, LookAtCameraWithoutCameraLeavesTheObjectAlone) {
    world.CreateObject("GameManager")->AddComponent<GameManager>();
    auto icon = world.CreateObject("Icon");
    // Turned a quarter so that forward is +x; a component that reset the rotation would be
    // noticed.
    icon->GetTransform().SetEulerAngles({0, 90, 0});
    icon->AddComponent<LookAtCamera>();
    world.Step(1.0 / 60);
    ExpectNear(icon->GetTransform().Forward(), {1, 0, 0});
}

TEST_F(ViewBehaviourTest, DisableObjectButtonHidesItsObjectAndWhatIsUnder) {
    auto panel = world.CreateObject("Panel");
    auto child = world.CreateObject("Label", panel.get());
    auto button = panel->AddComponent<engine::Button>();
    // Added after the button, since a missing button is already reported while this component is
    // being added.
    panel->AddComponent<DisableObject>();
    button->Click();
    EXPECT_FALSE(panel->ActiveSelf());
    // The label was not switched off itself; it is inactive through its parent.
    EXPECT_FALSE(child->ActiveInHierarchy());
}

TEST_F(ViewBehaviourTest, DisableObjectWithoutButtonOnlyWarns) {
    engine::Log::TakeSince();
    auto panel = world.CreateObject("Panel");
    panel->AddComponent<DisableObject>();
    // No step lies in between, so the warning comes from adding the component.
    auto lines = engine::Log::TakeSince();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::WARNING);
    EXPECT_TRUE(panel->ActiveSelf());
}

}  // namespace
}  // namespace game
