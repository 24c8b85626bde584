// The scene keeps several answers instead of working them out on every call: the
// active-in-hierarchy flag, the world pose, the lists of components the frame
// loop steps. These tests drive random edits and compare each kept answer with
// the one worked out from scratch, and check that the frame loop's order survives.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "PrefsTestFolder.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60;

struct Reference {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The world pose and flag as the parents give them, walked every time.
Reference Walk(const GameObject& o) {
    const Transform& t = o.GetTransform();
    const GameObject* parent = t.Parent();
    if (!parent) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    Reference up = Walk(*parent);
    // Scale first, then turn, then shift by the parent. With a parent at (1,0,0), unturned, at
    // scale 2, a child at local (3,0,0) lands at x = 1 + 2 * 3 = 7. Scales multiply axis by axis,
    // with no part for rotation.
    return {up.position + up.rotation * Vec3::Scale(up.scale, t.LocalPosition()), up.rotation * t.LocalRotation(),
            Vec3::Scale(up.scale, t.LocalScale())};
}

bool WalkActive(const GameObject& o) {
    for (const GameObject* at = &o; at; at = at->GetTransform().Parent())
        if (!at->ActiveSelf()) return false;
    return true;
}

// Has no hooks and is not disabled by any test here, so its IsActiveAndEnabled must equal the
// active flag of its object.
class Probe : public Behaviour<Probe> {
public:
    static constexpr const char* TYPE_NAME = "Probe";
};

class SceneCacheTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void Build(int count) {
        for (int i = 0; i < count; i++) {
            // The first object has no parent to pick, and the empty check also keeps % from
            // dividing by zero. With 3 objects Pick gives 0 to 3 and 3 wraps to 0, so the oldest
            // object is drawn twice as often. About one object in three becomes a root anyway.
            GameObject* parent = objects.empty() ? nullptr : objects[Pick(objects.size() + 1) % objects.size()].get();
            objects.push_back(world.CreateObject("o" + std::to_string(i), Pick(3) == 0 ? nullptr : parent));
            objects.back()->AddComponent<Probe>();
        }
    }
    // n must be at least 1, because n - 1 wraps round for 0. AnyObject therefore needs Build to
    // have run first.
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); }
    float Any(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    GameObject& AnyObject() { return *objects[Pick(objects.size())]; }

    // One random edit of the kinds the game makes: moves, turns, scales, re-parenting and showing.
    void Edit() {
        GameObject& o = AnyObject();
        Transform& t = o.GetTransform();
        switch (Pick(7)) {
            case 0: t.SetLocalPosition({Any(-5, 5), Any(-5, 5), Any(-5, 5)}); break;
            case 1: t.SetLocalEulerAngles({Any(-180, 180), Any(-180, 180), Any(-180, 180)}); break;
            case 2: t.SetLocalScale({Any(0.5f, 2), Any(0.5f, 2), Any(0.5f, 2)}); break;
            case 3: t.SetPosition({Any(-5, 5), Any(-5, 5), Any(-5, 5)}); break;
            // About a quarter of these go to the root, and half keep the world pose. The drawn
            // parent can be the object itself or one of its descendants; SetParent has to refuse
            // those, since Walk and WalkActive would not end on a loop of parents.
            case 4: t.SetParent(Pick(4) == 0 ? nullptr : &AnyObject(), Pick(2) == 0); break;
            case 5: o.SetActive(!o.ActiveSelf()); break;
            default: (void)t.Position(); break;  // a reading between edits keeps some poses fresh
        }
    }

    // Order matters: world is built from dir.Path(), so dir comes first, and it is destroyed after
    // the world and the objects.
    PrefsTestFolder dir;
    World world{WorldOptions{dir.Path()}};
    std::mt19937 random{GetParam()};
    std::vector<std::shared_ptr<GameObject>> objects;
};

TEST_P(SceneCacheTest, KeptPoseAndActiveFlagMatchTheParents) {
    Build(40);
    for (int step = 0; step < 600; step++) {
        Edit();
        // One object is read per step, not all 40, so the others can go through several edits
        // before their pose is asked for, which gives a stale answer time to show.
        GameObject& probe = AnyObject();
        ASSERT_EQ(probe.ActiveInHierarchy(), WalkActive(probe)) << probe.name << " after edit " << step;
        ASSERT_EQ(probe.GetComponent<Probe>()->IsActiveAndEnabled(), WalkActive(probe)) << probe.name;
        // Walk reads the local values as they stand after the edit, so whatever local pose
        // SetParent worked out, it is the kept world answer that is judged.
        Reference expected = Walk(probe);
        const Transform& t = probe.GetTransform();
        ASSERT_NEAR((t.Position() - expected.position).Length(), 0, 1e-3f) << probe.name << " after edit " << step;
        // q and -q are the same turn, hence the absolute value.
        ASSERT_NEAR(std::fabs(Quat::Dot(t.Rotation(), expected.rotation)), 1, 1e-4f) << probe.name;
        ASSERT_NEAR((t.LossyScale() - expected.scale).Length(), 0, 1e-3f) << probe.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SceneCacheTest, ::testing::Values(1u, 7u, 16u, 660u));

TEST(ComponentOwnerTest, AComponentOutlivingItsObjectReadsInactive) {
    PrefsTestFolder dir;
    World world{WorldOptions{dir.Path()}};
    std::shared_ptr<Probe> kept;
    {
        auto holder = std::make_shared<GameObject>("loose");  // outside the world's lists
        kept = holder->AddComponent<Probe>();
        EXPECT_TRUE(kept->IsActiveAndEnabled());
    }
    // The last answer, given inside the block, was true; the component must notice that its object
    // has gone instead of repeating it.
    EXPECT_FALSE(kept->IsActiveAndEnabled());
}

using Calls = std::vector<std::string>;

class Stepper : public Behaviour<Stepper> {
public:
    static constexpr const char* TYPE_NAME = "Stepper";
    Stepper(Calls* calls, std::string label) : calls(calls), label(std::move(label)) {}
    void Start() override { calls->push_back(label + ".Start"); }
    void Update() override {
        calls->push_back(label + ".Update");
        // Runs after the note, so the pausing frame still lists an Update, and the pause arrives
        // while the frame loop is in the middle of its updates.
        if (pauseAfterUpdate) PauseUpdates();
    }
    void Resume() { ResumeUpdates(); }
    bool pauseAfterUpdate = false;

private:
    Calls* calls;
    std::string label;
};

class FrameListTest : public ::testing::Test {
protected:
    std::shared_ptr<Stepper> Add(const std::string& label, GameObject* parent = nullptr) {
        auto o = world.CreateObject(label, parent);
        return o->AddComponent<Stepper>(&calls, label);
    }
    Calls Frame() {
        calls.clear();
        world.Step(FRAME);
        return calls;
    }

    PrefsTestFolder dir;
    Calls calls;
    World world{WorldOptions{dir.Path()}};
};

TEST_F(FrameListTest, ComponentsShownAgainStartInWakingOrder) {
    auto a = Add("A");
    auto b = Add("B");
    auto c = Add("C");
    // Woken, hidden before their first frame, shown again in reverse order.
    a->Owner().SetActive(false);
    c->Owner().SetActive(false);
    EXPECT_EQ(Frame(), (Calls{"B.Start", "B.Update"}));
    c->Owner().SetActive(true);
    // C comes back first and A last, by another route: its object is shown while the component is
    // off, then the component is switched on. Neither the order nor the route may show in the next
    // frame.
    a->SetEnabled(false);
    a->Owner().SetActive(true);
    a->SetEnabled(true);
    EXPECT_EQ(Frame(), (Calls{"A.Start", "C.Start", "A.Update", "B.Update", "C.Update"}));
}

TEST_F(FrameListTest, PausedComponentResumesInItsPlace) {
    auto a = Add("A");
    auto b = Add("B");
    auto c = Add("C");
    b->pauseAfterUpdate = true;
    EXPECT_EQ(Frame(), (Calls{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"}));
    b->pauseAfterUpdate = false;
    // Enough frames for the lists to be swept while B sleeps.
    for (int i = 0; i < 3; i++) EXPECT_EQ(Frame(), (Calls{"A.Update", "C.Update"}));
    b->Resume();
    b->Resume();  // twice: still updated once a frame
    EXPECT_EQ(Frame(), (Calls{"A.Update", "B.Update", "C.Update"}));
    world.Destroy(a->Owner());
    EXPECT_EQ(Frame(), (Calls{"A.Update", "B.Update", "C.Update"}));
    EXPECT_EQ(Frame(), (Calls{"B.Update", "C.Update"}));
}

TEST_F(FrameListTest, ParticleSystemSleepsWhenSpentAndWakesOnPlay) {
    auto o = world.CreateObject("smoke");
    ParticleSystem settings;
    settings.burstCount = 3;
    settings.lifetime = 0.1f;
    settings.looping = false;
    auto ps = o->AddComponent<ParticleSystem>(settings);
    ps->Play();
    world.Step(FRAME);
    EXPECT_EQ(ps->Particles().size(), 3u);
    // 12 frames are 0.2 s, twice the lifetime, so the whole burst has died before Play is called
    // again.
    for (int i = 0; i < 12; i++) world.Step(FRAME);
    EXPECT_EQ(ps->Particles().size(), 0u);
    ps->Play();
    world.Step(FRAME);
    EXPECT_EQ(ps->Particles().size(), 3u) << "a spent system plays again";
}

TEST_F(FrameListTest, DestroyedAnimatorIsNoLongerAdvanced) {
    world.AddSystem(engine::World::SystemSlot::ANIMATION, std::make_shared<AnimationSystem>(world));
    auto make = [&](const std::string& name) {
        auto o = world.CreateObject(name);
        auto animator = o->AddComponent<Animator>();
        animator->AddState({"Idle", 10, true, "", {}, {}});
        animator->Play("Idle");
        return animator;
    };
    auto kept = make("kept");
    auto gone = make("gone");
    world.Step(FRAME);
    world.Destroy(gone->Owner());
    world.Step(FRAME);
    // Read after the frame that carried out the destroy; the shared pointer keeps the component
    // readable.
    const float goneAt = gone->StateTime();
    world.Step(FRAME);
    EXPECT_FLOAT_EQ(gone->StateTime(), goneAt);
    // Three steps of 1/60 s make 0.05. This rules out that gone stood still because animation had
    // stopped altogether.
    EXPECT_NEAR(kept->StateTime(), 3 * FRAME, 1e-5);
}

}  // namespace
