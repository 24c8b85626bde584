/*
 * Drives a World frame by frame and checks what scene code can rely on: when callbacks run, how
 * active flags pass down the tree, when a destroy takes effect, and how lookups, messages and
 * parenting behave. Recorder components write their callbacks into one shared list, and the tests
 * compare that list with the expected order, emptying it between phases. Switching an object or
 * component on or off calls its hooks inside that call, while starting, stepping and destroying
 * wait for World::Step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60;
using Calls = std::vector<std::string>;

// Writes "label.Hook" for every callback it gets.
class Recorder : public Behaviour<Recorder> {
public:
    static constexpr const char* TYPE_NAME = "Recorder";
    Recorder(Calls* calls, std::string label) : calls(calls), label(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // The note comes first, so anything the callback causes is listed after this component's
        // Update.
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void(Recorder&)> onUpdate;

private:
    // calls is a raw pointer, so the list must outlive every recorder that may still be called.
    void Note(const char* hook) { calls->push_back(label + "." + hook); }
    Calls* calls;
    std::string label;
};

// Another type for the finders; answers the "Hit" message.
class Target : public Behaviour<Target> {
public:
    static constexpr const char* TYPE_NAME = "Target";
    bool OnMessage(std::string_view name, const std::any& arg) override {
        if (name != "Hit") return false;
        // The pointer form of any_cast gives null for another type instead of throwing, so a Hit
        // without an int still counts in hits but adds nothing to received.
        if (auto* damage = std::any_cast<int>(&arg)) received += *damage;
        hits++;
        return true;
    }
    int hits = 0;
    int received = 0;
};

class SceneTest : public ::testing::Test {
protected:
    void StepFrames(int frames) {
        for (int i = 0; i < frames; i++) world.Step(FRAME);
    }
    std::shared_ptr<Recorder> AddRecorder(GameObject& object, const std::string& label) {
        return object.AddComponent<Recorder>(&calls, label);
    }
    // Hands over the list and leaves an empty one, so each check sees just the calls since the
    // last one.
    Calls TakeCalls() { return std::exchange(calls, {}); }

    PrefsTestFolder dir;
    Calls calls;  // before the world: frames it frees at teardown may still write here
    World world{WorldOptions{dir.Path()}};
};

void ExpectVecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

float RotationGap(Quat a, Quat b) { return 1 - std::fabs(Quat::Dot(a.Normalized(), b.Normalized())); }

TEST_F(SceneTest, CallbacksRunInEngineOrder) {
    auto object = world.CreateObject("unit");
    AddRecorder(*object, "A");
    // Created and enabled at once on an active object; started only with the first frame.
    EXPECT_EQ(TakeCalls(), (Calls{"A.Awake", "A.OnEnable"}));
    // 1/60 s frames: the first holds no physics step, the next ones one each.
    StepFrames(3);
    // Start runs once, right before the first Update, and in later frames the physics step comes
    // ahead of Update.
    EXPECT_EQ(TakeCalls(), (Calls{"A.Start", "A.Update", "A.FixedUpdate", "A.Update", "A.FixedUpdate", "A.Update"}));
    // No frame passes between the two switches: both hooks run at once, inside SetActive, so they
    // are listed ahead of the next frame's steps.
    object->SetActive(false);
    object->SetActive(true);
    StepFrames(1);
    // Re-activation enables again but neither creates nor starts a second time.
    EXPECT_EQ(TakeCalls(), (Calls{"A.OnDisable", "A.OnEnable", "A.FixedUpdate", "A.Update"}));
    world.Destroy(*object);
    EXPECT_TRUE(TakeCalls().empty());  // deferred
    StepFrames(1);
    // The doomed object still gets its whole frame; OnDisable then comes before OnDestroy, at the
    // very end.
    EXPECT_EQ(TakeCalls(), (Calls{"A.FixedUpdate", "A.Update", "A.OnDisable", "A.OnDestroy"}));
    StepFrames(2);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(SceneTest, InactiveObjectGetsNoCallsUntilFirstActive) {
    auto object = world.CreateObject("hidden");
    // Must come before AddRecorder: on an active object the recorder would wake at once and log
    // Awake and OnEnable.
    object->SetActive(false);
    AddRecorder(*object, "A");
    StepFrames(5);
    EXPECT_TRUE(TakeCalls().empty());
    object->SetActive(true);
    EXPECT_EQ(TakeCalls(), (Calls{"A.Awake", "A.OnEnable"}));
    // This frame has a physics step, but nothing steps before it has started.
    StepFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"A.Start", "A.Update"}));
}

TEST_F(SceneTest, ObjectUnderInactiveParentWaitsForParent) {
    auto parent = world.CreateObject("parent");
    parent->SetActive(false);
    auto child = world.CreateObject("child", parent.get());
    AddRecorder(*child, "C");
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    StepFrames(3);
    EXPECT_TRUE(TakeCalls().empty());
    parent->SetActive(true);
    EXPECT_EQ(TakeCalls(), (Calls{"C.Awake", "C.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(TakeCalls(), (Calls{"C.OnDisable"}));
    EXPECT_TRUE(child->ActiveSelf());
    // A child switched off itself stays off when the parent comes back.
    child->SetActive(false);
    parent->SetActive(true);
    StepFrames(3);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(SceneTest, DisabledComponentGetsNoSteps) {
    auto object = world.CreateObject("unit");
    auto a = AddRecorder(*object, "A");
    a->SetEnabled(false);
    EXPECT_EQ(TakeCalls(), (Calls{"A.Awake", "A.OnEnable", "A.OnDisable"}));
    EXPECT_FALSE(a->IsActiveAndEnabled());
    StepFrames(4);
    EXPECT_TRUE(TakeCalls().empty());
    // Switching the object off and on leaves a disabled component alone.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(TakeCalls().empty());
    // OnEnable comes at once, but Start is still owed from creation, because the component has not
    // been enabled during any frame so far. It has to come before the first step.
    a->SetEnabled(true);
    EXPECT_EQ(TakeCalls(), (Calls{"A.OnEnable"}));
    StepFrames(1);
    Calls got = TakeCalls();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), "A.Start");
}

struct ActiveCase {
    bool grandparent, parent, child;
};
void PrintTo(const ActiveCase& c, std::ostream* os) { *os << c.grandparent << c.parent << c.child; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one from SceneTest.
class ActiveInHierarchyTest : public SceneTest, public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(ActiveInHierarchyTest, NeedsEveryAncestorActive) {
    ActiveCase c = GetParam();
    auto g = world.CreateObject("g");
    auto p = world.CreateObject("p", g.get());
    auto ch = world.CreateObject("c", p.get());
    g->SetActive(c.grandparent);
    p->SetActive(c.parent);
    ch->SetActive(c.child);
    EXPECT_EQ(ch->ActiveInHierarchy(), c.grandparent && c.parent && c.child);
    EXPECT_EQ(p->ActiveInHierarchy(), c.grandparent && c.parent);
    EXPECT_EQ(ch->ActiveSelf(), c.child);
}

INSTANTIATE_TEST_SUITE_P(Scene, ActiveInHierarchyTest,
                         ::testing::Values(ActiveCase{true, true, true}, ActiveCase{false, true, true},
                                           ActiveCase{true, false, true}, ActiveCase{true, true, false},
                                           ActiveCase{false, false, true}, ActiveCase{false, false, false}));

TEST_F(SceneTest, ComponentsStepInCreationOrder) {
    auto first = world.CreateObject("first");
    auto second = world.CreateObject("second");
    AddRecorder(*first, "A");
    AddRecorder(*second, "B");
    // C goes on the first object after B went on the second, which tells the orders apart: going
    // object by object would give A, C, B.
    AddRecorder(*first, "C");
    auto child = world.CreateObject("child", second.get());
    AddRecorder(*child, "D");
    TakeCalls();
    StepFrames(1);
    // All starts of the frame run before its first update, so an Update finds its neighbours
    // started.
    EXPECT_EQ(TakeCalls(),
              (Calls{"A.Start", "B.Start", "C.Start", "D.Start", "A.Update", "B.Update", "C.Update", "D.Update"}));
    StepFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "D.FixedUpdate", "A.Update",
                                  "B.Update", "C.Update", "D.Update"}));
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    auto spawner = world.CreateObject("spawner");
    auto s = AddRecorder(*spawner, "S");
    std::shared_ptr<GameObject> spawned;
    s->onUpdate = [&](Recorder& self) {
        if (spawned) return;
        spawned = self.GetWorld().CreateObject("spawned");
        AddRecorder(*spawned, "N");
    };
    TakeCalls();
    StepFrames(1);
    // N wakes inside S.Update, but the frame under way neither starts nor updates it.
    EXPECT_EQ(TakeCalls(), (Calls{"S.Start", "S.Update", "N.Awake", "N.OnEnable"}));
    StepFrames(1);
    // Starts come after the physics step, so N gets no FixedUpdate in the frame that starts it.
    EXPECT_EQ(TakeCalls(), (Calls{"S.FixedUpdate", "N.Start", "S.Update", "N.Update"}));
}

TEST_F(SceneTest, DestroyIsDeferredAndTakesChildren) {
    auto parent = world.CreateObject("parent");
    auto child = world.CreateObject("child", parent.get());
    auto grandchild = world.CreateObject("grandchild", child.get());
    grandchild->SetActive(false);
    AddRecorder(*parent, "P");
    AddRecorder(*child, "C");
    AddRecorder(*grandchild, "G");  // never active: never created, so never destroyed either
    StepFrames(1);
    TakeCalls();
    Ref<GameObject> childRef(child);
    auto p = parent->GetComponentShared<Recorder>();
    // P updates first and marks its own object for destruction from inside Update; C, under it,
    // must still get its Update in this frame.
    p->onUpdate = [&](Recorder& self) { self.GetWorld().Destroy(self.Owner()); };
    StepFrames(1);
    // The rest of the frame still runs; destroys come at its end, parents first.
    EXPECT_EQ(TakeCalls(), (Calls{"P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update", "P.OnDisable",
                                  "P.OnDestroy", "C.OnDisable", "C.OnDestroy"}));
    EXPECT_FALSE(childRef.Alive());
    // Passing true also searches inactive objects, so this covers the grandchild, whose recorder
    // had no callback to show that it went.
    EXPECT_EQ(world.FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_TRUE(world.Roots().empty());
    StepFrames(2);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(SceneTest, RefsReadDeadAfterDestroyEvenWhileHeld) {
    auto object = world.CreateObject("zombie");
    auto target = object->AddComponent<Target>();
    auto other = world.CreateObject("other");
    Ref<GameObject> objectRef(object);
    Ref<Target> targetRef(target);
    Ref<GameObject> otherRef(other.get());
    world.Destroy(*object);
    EXPECT_TRUE(objectRef.Alive());  // until the end of the frame
    StepFrames(1);
    // `object` and `target` are still held here; a reference must not care.
    EXPECT_FALSE(objectRef.Alive());
    EXPECT_FALSE(static_cast<bool>(targetRef));
    EXPECT_EQ(targetRef.Lock(), nullptr);
    EXPECT_EQ(objectRef.Get(), nullptr);
    // Guards against a world where every reference reads dead after the frame.
    EXPECT_TRUE(otherRef.Alive());
}

// Following a reference with nothing behind it is a bug of ours: the game stops
// with one line that names the type and why the target is missing.
TEST_F(SceneTest, DereferencingADeadRefStopsWithALineNamingIt) {
    // This style starts the test program afresh for each EXPECT_DEATH, so the set-up above it runs
    // again in the child process and must come out the same there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto zombie = world.CreateObject("zombie");
    Ref<Target> destroyedButHeld(zombie->AddComponent<Target>());
    // Filled inside the block from an object that is in no world and that nothing else holds, so
    // object and component are freed at its end. zombie, by contrast, is still held when its
    // reference is followed.
    Ref<Target> freed;
    {
        auto gone = std::make_shared<GameObject>("gone");
        freed = Ref<Target>(gone->AddComponent<Target>());
    }
    world.Destroy(*zombie);
    StepFrames(1);
    // line is a regular expression searched for in what the dying process writes to stderr; .*
    // leaves room for a namespace before Target.
    struct Case {
        const Ref<Target>* ref;
        const char* line;
    };
    const Ref<Target> empty;
    const Case cases[] = {
        {&empty, "Ref<.*Target> dereferenced, but it was never set or was reset"},
        {&destroyedButHeld, "Ref<.*Target> dereferenced, but its target, Target on 'zombie', was destroyed"},
        {&freed, "Ref<.*Target> dereferenced, but its target no longer exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_DEATH((void)(*c.ref)->hits, c.line);
        EXPECT_DEATH((void)**c.ref, c.line);
    }
}

TEST_F(SceneTest, DestroyingOneComponentKeepsTheObject) {
    auto object = world.CreateObject("unit");
    auto a = AddRecorder(*object, "A");
    AddRecorder(*object, "B");
    Ref<Recorder> aRef(a);
    StepFrames(1);
    TakeCalls();
    world.Destroy(*a);
    // Drops the test's own hold before the frame that carries out the destroy.
    a.reset();
    StepFrames(1);
    EXPECT_EQ(TakeCalls(),
              (Calls{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(aRef.Alive());
    EXPECT_EQ(object->Components().size(), 1u);
    StepFrames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"B.FixedUpdate", "B.Update"}));
}

TEST_F(SceneTest, FindObjectsOfTypeWalksTreeInOrder) {
    auto first = world.CreateObject("first");
    auto t1 = first->AddComponent<Target>();
    auto inner = world.CreateObject("inner", first.get());
    auto t2 = inner->AddComponent<Target>();
    auto hidden = world.CreateObject("hidden");
    auto t3 = hidden->AddComponent<Target>();
    hidden->SetActive(false);
    auto second = world.CreateObject("second");
    auto t4 = second->AddComponent<Target>();
    AddRecorder(*second, "R");

    EXPECT_EQ(world.FindObjectOfType<Target>(), t1.get());
    EXPECT_EQ(world.FindObjectsOfType<Target>(), (std::vector<Target*>{t1.get(), t2.get(), t4.get()}));
    EXPECT_EQ(world.FindObjectsOfType<Target>(true), (std::vector<Target*>{t1.get(), t2.get(), t3.get(), t4.get()}));
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 1u);
    // Asking for the base type matches every component on an active object: t1, t2, t4 and the
    // recorder, without the hidden t3.
    EXPECT_EQ(world.FindObjectsOfType<Component>().size(), 4u);
    first->SetActive(false);
    // Switching off first also hides inner below it, so t1 and t2 drop out and t4 is the first
    // hit.
    EXPECT_EQ(world.FindObjectOfType<Target>(), t4.get());
    world.Destroy(*second);
    StepFrames(1);
    // t1, t2 and t3 still exist, but on inactive objects, so the default search finds nothing.
    EXPECT_EQ(world.FindObjectOfType<Target>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(true), nullptr);
}

// required is passed on to SendMessage, handled is the result expected from it, and errorLogged
// says whether an error naming the message must turn up. In the table that is so just where nobody
// answers a required message.
struct MessageCase {
    const char* name;
    int targets;  // how many components answer "Hit"
    const char* message;
    bool required;
    bool handled;
    bool errorLogged;
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class SendMessageTest : public SceneTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(SendMessageTest, CallsEveryReceiverAndLogsOnlyWhenRequired) {
    const MessageCase& c = GetParam();
    auto object = world.CreateObject("tower");
    AddRecorder(*object, "R");  // has no "Hit"
    std::vector<std::shared_ptr<Target>> targets;
    for (int i = 0; i < c.targets; i++) targets.push_back(object->AddComponent<Target>());
    // Throws away the lines logged so far, so that the count below covers SendMessage alone.
    Log::TakeSince();
    EXPECT_EQ(object->SendMessage(c.message, 7, c.required), c.handled);
    for (auto& t : targets) {
        // Checked per target: with two receivers each must get the 7 once, so delivery may not
        // stop at the first that answers.
        EXPECT_EQ(t->hits, c.handled ? 1 : 0);
        EXPECT_EQ(t->received, c.handled ? 7 : 0);
    }
    int errors = 0;
    for (auto& line : Log::TakeSince())
        if (line.level == LogLevel::ERROR && line.text.find(c.message) != std::string::npos) errors++;
    EXPECT_EQ(errors, c.errorLogged ? 1 : 0);
}

// The last argument makes the case name part of the test name, so names may hold just letters,
// digits and underscores and must differ.
INSTANTIATE_TEST_SUITE_P(Scene, SendMessageTest,
                         ::testing::Values(MessageCase{"one_receiver", 1, "Hit", true, true, false},
                                           MessageCase{"two_receivers", 2, "Hit", true, true, false},
                                           MessageCase{"none_required", 1, "Heal", true, false, true},
                                           MessageCase{"none_optional", 1, "Heal", false, false, false},
                                           MessageCase{"no_components_required", 0, "Hit", true, false, true},
                                           MessageCase{"no_components_optional", 0, "Hit", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, InactiveObjectReceivesNoMessage) {
    auto object = world.CreateObject("tower");
    auto target = object->AddComponent<Target>();
    object->SetActive(false);
    // A receiver for Hit is there, so false comes from the object being inactive.
    EXPECT_FALSE(object->SendMessage("Hit", 3, false));
    EXPECT_EQ(target->hits, 0);
}

TEST_F(SceneTest, SetParentKeepsWorldPoseWhenAsked) {
    auto parent = world.CreateObject("parent");
    Transform& pt = parent->GetTransform();
    pt.SetLocalPosition({1, 2, 3});
    pt.SetLocalEulerAngles({0, 90, 0});
    pt.SetLocalScale({2, 2, 2});

    auto kept = world.CreateObject("kept");
    Transform& kt = kept->GetTransform();
    kt.SetLocalPosition({5, 0, 0});
    kt.SetLocalEulerAngles({0, 30, 0});
    kt.SetParent(parent.get(), true);
    ExpectVecNear(kt.Position(), {5, 0, 0});
    // World yaw stays 30 under a parent turned by 90, so the local yaw has become 30 - 90 = -60.
    EXPECT_LT(RotationGap(kt.Rotation(), Quat::Euler({0, 30, 0})), 1e-6f);
    ExpectVecNear(kt.LossyScale(), {1, 1, 1});
    // Parent yaws +X to -Z, doubles the size: (5,0,0) - (1,2,3) = (4,-2,-3) -> local (1.5,-1,2).
    ExpectVecNear(kt.LocalPosition(), {1.5f, -1, 2});
    ExpectVecNear(kt.LocalScale(), {0.5f, 0.5f, 0.5f});

    auto moved = world.CreateObject("moved");
    Transform& mt = moved->GetTransform();
    mt.SetLocalPosition({0, 0, 1});
    // With false the local numbers stay and the world pose follows the parent: (0,0,1) doubled is
    // (0,0,2), the 90 degree yaw makes it (2,0,0), and adding (1,2,3) gives (3,2,3).
    mt.SetParent(parent.get(), false);
    ExpectVecNear(mt.LocalPosition(), {0, 0, 1});
    ExpectVecNear(mt.Position(), {1 + 2, 2, 3});  // one unit forward of a parent facing +X at scale 2

    // Back to the root keeps the pose again and lists it among the roots.
    kt.SetParent(nullptr, true);
    ExpectVecNear(kt.Position(), {5, 0, 0});
    ExpectVecNear(kt.LossyScale(), {1, 1, 1});
    EXPECT_EQ(kt.Parent(), nullptr);
    // kept joins at the end of the roots, behind parent, and moved remains as parent's one child.
    EXPECT_EQ(world.Roots().back().get(), kept.get());
    EXPECT_EQ(pt.ChildCount(), 1u);
}

TEST_F(SceneTest, SetParentRefusesCycles) {
    auto a = world.CreateObject("a");
    auto b = world.CreateObject("b", a.get());
    // b already hangs under a, so this would close a loop; the call leaves both links as they
    // were.
    a->GetTransform().SetParent(b.get());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    EXPECT_EQ(b->GetTransform().Parent(), a.get());
}

TEST_F(SceneTest, SiblingOrderFollowsCreationAndMoves) {
    auto parent = world.CreateObject("parent");
    auto a = world.CreateObject("a", parent.get());
    auto b = world.CreateObject("b", parent.get());
    auto c = world.CreateObject("c", parent.get());
    auto names = [&] {
        std::string out;
        for (auto& child : parent->GetTransform().Children()) out += child->name;
        return out;
    };
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(c->GetTransform().SiblingIndex(), 2);
    c->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(names(), "cab");
    c->GetTransform().SetAsLastSibling();
    EXPECT_EQ(names(), "abc");
    // An index past the end means the last place, one below zero the first. b already leads when
    // it is sent to -3, so the order does not change.
    a->GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(names(), "bca");
    b->GetTransform().SetSiblingIndex(-3);
    EXPECT_EQ(names(), "bca");
    EXPECT_EQ(a->GetTransform().SiblingIndex(), 2);
    // Reparenting appends at the end.
    auto d = world.CreateObject("d");
    d->GetTransform().SetParent(parent.get(), false);
    EXPECT_EQ(names(), "bcad");
    EXPECT_EQ(parent->GetTransform().Find("d"), d.get());
}

TEST_F(SceneTest, FindFollowsPathOfNames) {
    auto root = world.CreateObject("Canvas");
    auto panel = world.CreateObject("Panel", root.get());
    auto button = world.CreateObject("Button", panel.get());
    EXPECT_EQ(root->GetTransform().Find("Panel/Button"), button.get());
    EXPECT_EQ(root->GetTransform().Find("Panel"), panel.get());
    // Each name is looked for among direct children, so a grandchild is not found by its name
    // alone.
    EXPECT_EQ(root->GetTransform().Find("Button"), nullptr);
    // One missing step fails the whole path; the Panel found on the way is not returned.
    EXPECT_EQ(root->GetTransform().Find("Panel/Missing"), nullptr);
    EXPECT_EQ(world.FindObjectByName("Button"), button.get());
}

}  // namespace
