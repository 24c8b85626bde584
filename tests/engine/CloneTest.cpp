/*
 * Builds a small template tree outside any world, instantiates it and checks the copy: settings,
 * transforms, components, references and lifecycle callbacks. Turret names its fields in
 * Reflect(), and the tests compare each copied reference with the object it should reach: a target
 * inside the tree is replaced by its counterpart in the copy, a target outside stays the same.
 * Recorder writes its hooks to a list the fixture owns, so the order of calls across
 * Instantiate(), SetActive() and Step() can be compared as a whole. Tests that need more
 * components add them to the template before instantiating it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60;
using Calls = std::vector<std::string>;

// Appends "label.Hook" to a list it does not own. It has no Reflect(), yet a copy must keep both
// the label and the list pointer: the tests expect "T.Awake" from the clone in the same list as
// the template's.
class Recorder : public Behaviour<Recorder> {
public:
    static constexpr const char* TYPE_NAME = "Recorder";
    Recorder(Calls* calls, std::string label) : calls(calls), label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { calls->push_back(label + "." + hook); }
    Calls* calls;
    std::string label;
};

// Does not list damage in a Reflect(), so the copied value of 12 shows that plain fields come
// across without being listed.
class Gun : public Behaviour<Gun> {
public:
    static constexpr const char* TYPE_NAME = "Gun";
    float damage = 1;
};

// Holds every kind of reference the cloner has to redirect.
class Turret : public Behaviour<Turret> {
public:
    static constexpr const char* TYPE_NAME = "Turret";
    void Reflect(Reflector& r) override {
        r.Field("range", range);
        r.Field("ammo", ammo);
        r.Field("barrel", barrel);
        r.Field("gun", gun);
        r.Field("self", self);
        r.Field("outside", outside);
        r.Refs("parts", parts);
    }
    float range = 5;
    size_t ammo = 0;
    Ref<GameObject> barrel;
    Ref<Gun> gun;
    Ref<Turret> self;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> parts;
};

// Lists `listed` but forgets `forgotten`, which the cloner then copies as it stands.
class Forgetful : public Behaviour<Forgetful> {
public:
    static constexpr const char* TYPE_NAME = "Forgetful";
    void Reflect(Reflector& r) override { r.Field("listed", listed); }
    Ref<GameObject> listed;
    Ref<GameObject> forgotten;
};

// The template objects come from make_shared rather than from the world, so they belong to no
// world and get no callbacks. Only what Instantiate() makes from them enters the scene.
class CloneTest : public ::testing::Test {
protected:
    // Tower { Turret, Gun } -> Barrel { Turret } -> Muzzle
    void SetUp() override {
        tower = std::make_shared<GameObject>("Tower");
        tower->tag = "Tower";
        tower->layer = 3;
        tower->hideInHierarchy = true;
        tower->GetTransform().SetLocalPosition({1, 2, 3});
        tower->GetTransform().SetLocalEulerAngles({0, 90, 0});
        tower->GetTransform().SetLocalScale({2, 2, 2});
        barrel = std::make_shared<GameObject>("Barrel");
        barrel->GetTransform().SetParent(tower.get(), false);
        barrel->GetTransform().SetLocalPosition({0, 1, 0});
        muzzle = std::make_shared<GameObject>("Muzzle");
        muzzle->GetTransform().SetParent(barrel.get(), false);

        turret = tower->AddComponent<Turret>();
        gun = tower->AddComponent<Gun>();
        gun->damage = 12;
        barrelTurret = barrel->AddComponent<Turret>();
        turret->range = 9;
        turret->ammo = 30;
        turret->barrel = Ref<GameObject>(barrel);
        turret->gun = Ref<Gun>(gun);
        turret->self = Ref<Turret>(turret);
        turret->outside = Ref<GameObject>(outsideObject);
        // Mixes targets on purpose: entries 0, 1 and 3 lie inside the tree and must be redirected,
        // entry 2 lies outside and must survive at its place in the list.
        turret->parts = {Ref<GameObject>(barrel), Ref<GameObject>(muzzle), Ref<GameObject>(outsideObject),
                         Ref<GameObject>(tower)};
        barrelTurret->barrel = Ref<GameObject>(tower);  // up the tree is inside it too
        barrelTurret->gun = Ref<Gun>(otherGun);         // another template: outside
    }

    // Declared before the world, which takes its path at construction; members are destroyed in
    // reverse order, so the world goes first.
    PrefsTestFolder dir;
    Calls calls;  // before the world: frames it frees at teardown may still write here
    World world{WorldOptions{dir.Path()}};
    std::shared_ptr<GameObject> outsideObject = world.CreateObject("Board");
    // A second kind of outside target: Board lives in the world, while this object belongs to no
    // world, just like the tower.
    std::shared_ptr<GameObject> otherTemplate = std::make_shared<GameObject>("OtherTemplate");
    std::shared_ptr<Gun> otherGun = otherTemplate->AddComponent<Gun>();
    std::shared_ptr<GameObject> tower, barrel, muzzle;
    std::shared_ptr<Turret> turret, barrelTurret;
    std::shared_ptr<Gun> gun;
};

TEST_F(CloneTest, CopiesTreeSettingsAndComponents) {
    auto clone = world.Instantiate(*tower);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.get(), tower.get());
    EXPECT_EQ(clone->name, "Tower");
    EXPECT_EQ(clone->tag, "Tower");
    EXPECT_EQ(clone->layer, 3);
    EXPECT_TRUE(clone->hideInHierarchy);
    EXPECT_EQ(clone->GetWorld(), &world);
    EXPECT_EQ(clone->GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(clone->GetTransform().LocalScale(), (Vec3{2, 2, 2}));
    ASSERT_EQ(clone->GetTransform().ChildCount(), 1u);
    GameObject& cloneBarrel = clone->GetTransform().Child(0);
    EXPECT_EQ(cloneBarrel.name, "Barrel");
    EXPECT_EQ(cloneBarrel.GetWorld(), &world);
    EXPECT_EQ(cloneBarrel.GetTransform().LocalPosition(), (Vec3{0, 1, 0}));
    ASSERT_NE(clone->GetTransform().Find("Barrel/Muzzle"), nullptr);
    EXPECT_EQ(clone->GetTransform().Find("Barrel/Muzzle")->GetWorld(), &world);
    // Exactly the Turret and the Gun: the transform is not counted here, and nothing may be added
    // twice.
    ASSERT_EQ(clone->Components().size(), 2u);
    EXPECT_NE(clone->GetComponent<Turret>(), turret.get());
    EXPECT_EQ(clone->GetComponent<Turret>()->range, 9);
    EXPECT_EQ(clone->GetComponent<Turret>()->ammo, 30u);
    EXPECT_EQ(clone->GetComponent<Gun>()->damage, 12);
    // A copied component must belong to the copied object; with the template's owner left in place
    // it would act on the template.
    EXPECT_EQ(&clone->GetComponent<Gun>()->Owner(), clone.get());
    EXPECT_EQ(&cloneBarrel.GetComponent<Turret>()->Owner(), &cloneBarrel);
    // The template stays outside the scene.
    EXPECT_EQ(tower->GetWorld(), nullptr);
    // A clone made without a parent becomes the newest root of the world.
    EXPECT_EQ(world.Roots().back().get(), clone.get());
    EXPECT_EQ(tower->GetTransform().ChildCount(), 1u);
}

TEST_F(CloneTest, ReferencesInsideTreePointAtTheCopy) {
    auto clone = world.Instantiate(*tower);
    GameObject& cloneBarrel = clone->GetTransform().Child(0);
    GameObject* cloneMuzzle = clone->GetTransform().Find("Barrel/Muzzle");
    auto* t = clone->GetComponent<Turret>();
    auto* bt = cloneBarrel.GetComponent<Turret>();

    EXPECT_EQ(t->barrel.Get(), &cloneBarrel);             // component -> own child object
    EXPECT_EQ(t->gun.Get(), clone->GetComponent<Gun>());  // component -> sibling component
    EXPECT_EQ(t->self.Get(), t);                          // component -> itself
    EXPECT_EQ(bt->barrel.Get(), clone.get());             // child component -> the root
    // Stops the test here on a wrong size, because the indexing below would otherwise run past the
    // end.
    ASSERT_EQ(t->parts.size(), 4u);
    EXPECT_EQ(t->parts[0].Get(), &cloneBarrel);
    EXPECT_EQ(t->parts[1].Get(), cloneMuzzle);
    EXPECT_EQ(t->parts[3].Get(), clone.get());
    // References that lead out of the tree stay as they are.
    EXPECT_EQ(t->outside.Get(), outsideObject.get());
    EXPECT_EQ(t->parts[2].Get(), outsideObject.get());
    EXPECT_EQ(bt->gun.Get(), otherGun.get());
    // The template still points at its own objects.
    EXPECT_EQ(turret->barrel.Get(), barrel.get());
    EXPECT_EQ(turret->gun.Get(), gun.get());
    EXPECT_EQ(turret->parts[1].Get(), muzzle.get());
}

// A reference Reflect() leaves out is not redirected; when it leads into the
// template the clone would act on the template, so the cloner says so.
TEST_F(CloneTest, AReferenceLeftOutOfReflectIntoTheTemplateIsReported) {
    struct Case {
        const char* name;
        std::shared_ptr<GameObject> forgottenTarget;
        std::string error;  // empty: none expected
    };
    const Case cases[] = {
        {"into the tree", muzzle,
         "Instantiate: Forgetful on 'Tower' holds a reference to 'Muzzle' of the template that its Reflect() "
         "does not list; the copy still points into the template"},
        {"out of the tree", outsideObject, ""},
        {"nowhere", nullptr, ""},
    };
    auto forgetful = tower->AddComponent<Forgetful>();
    // This reference leads into the template too, but Reflect() lists it, so it is redirected and
    // must not add an error in any of the cases.
    forgetful->listed = Ref<GameObject>(barrel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forgetful->forgotten = Ref<GameObject>(c.forgottenTarget);
        // Drops whatever was logged so far, so the lines taken below come from this Instantiate()
        // alone.
        Log::TakeSince();
        world.Instantiate(*tower);
        std::vector<std::string> errors;
        for (const LogLine& line : Log::TakeSince())
            if (line.level == LogLevel::ERROR) errors.push_back(line.text);
        // Compares the whole list, so a second error or a report in a case that expects none fails
        // as well.
        EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
}

TEST_F(CloneTest, EachCloneGetsItsOwnObjects) {
    auto a = world.Instantiate(*tower);
    auto b = world.Instantiate(*tower);
    auto* ta = a->GetComponent<Turret>();
    auto* tb = b->GetComponent<Turret>();
    EXPECT_EQ(ta->barrel.Get(), &a->GetTransform().Child(0));
    EXPECT_EQ(tb->barrel.Get(), &b->GetTransform().Child(0));
    // The second copy must reach its own Gun, not the one of the first copy or of the template.
    EXPECT_EQ(tb->gun.Get(), b->GetComponent<Gun>());
    // A clone of a clone redirects into the newest copy as well.
    auto c = world.Instantiate(*a);
    EXPECT_EQ(c->GetComponent<Turret>()->barrel.Get(), &c->GetTransform().Child(0));
    EXPECT_EQ(c->GetComponent<Turret>()->outside.Get(), outsideObject.get());
}

TEST_F(CloneTest, TemplateGetsNoCallbacksCloneDoes) {
    tower->AddComponent<Recorder>(&calls, "T");
    muzzle->AddComponent<Recorder>(&calls, "M");
    // The template already holds both recorders here, so a step that reached it would leave
    // entries in the list.
    world.Step(FRAME);
    EXPECT_TRUE(calls.empty());
    auto clone = world.Instantiate(*tower);
    // Awake and OnEnable run inside Instantiate(), before it returns, one object after the other
    // with the parent before its child.
    EXPECT_EQ(calls, (Calls{"T.Awake", "T.OnEnable", "M.Awake", "M.OnEnable"}));
    calls.clear();
    world.Step(FRAME);
    // Start waits for the next step, where every Start in the clone comes before the first Update.
    EXPECT_EQ(calls, (Calls{"T.Start", "M.Start", "T.Update", "M.Update"}));
    for (auto& c : tower->Components()) EXPECT_FALSE(c->Awoken());
    // Two are the clone's own T and M; the template's recorders are not found because they are
    // outside the world.
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 2u);
    calls.clear();
    world.Destroy(*clone);
    world.Step(FRAME);
    // Destroy() only takes effect late in the step: both components still get one Update, then
    // each object is disabled and destroyed, parent first.
    EXPECT_EQ(calls, (Calls{"T.Update", "M.Update", "T.OnDisable", "T.OnDestroy", "M.OnDisable", "M.OnDestroy"}));
    // The template is untouched and can be cloned again.
    calls.clear();
    world.Instantiate(*tower);
    // Awake and OnEnable for both T and M.
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(CloneTest, InactiveTemplateIsCreatedAtFirstActivation) {
    tower->AddComponent<Recorder>(&calls, "T");
    tower->SetActive(false);
    auto clone = world.Instantiate(*tower);
    EXPECT_FALSE(clone->ActiveSelf());
    // Two steps, to show that the callbacks are held back and not merely late by a frame.
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_TRUE(calls.empty());
    clone->SetActive(true);
    // The held-back Awake and OnEnable run inside SetActive(true), and the following step then
    // brings Start and Update as for a fresh object.
    EXPECT_EQ(calls, (Calls{"T.Awake", "T.OnEnable"}));
    calls.clear();
    world.Step(FRAME);
    EXPECT_EQ(calls, (Calls{"T.Start", "T.Update"}));
}

TEST_F(CloneTest, InactiveChildAndDisabledComponentStaySo) {
    muzzle->SetActive(false);
    muzzle->AddComponent<Recorder>(&calls, "M");
    auto off = barrel->AddComponent<Recorder>(&calls, "B");
    // Sets up the contrast with the muzzle: an inactive object holds back even Awake, while a
    // disabled component on an active object is still awoken but gets no OnEnable, Start or
    // Update.
    off->SetEnabled(false);
    auto clone = world.Instantiate(*tower);
    GameObject* cloneMuzzle = clone->GetTransform().Find("Barrel/Muzzle");
    ASSERT_NE(cloneMuzzle, nullptr);
    EXPECT_FALSE(cloneMuzzle->ActiveSelf());
    auto* cloneOff = clone->GetTransform().Child(0).GetComponent<Recorder>();
    EXPECT_FALSE(cloneOff->Enabled());
    world.Step(FRAME);
    for (auto& line : calls) EXPECT_TRUE(line == "B.Awake") << line;  // created, never enabled or stepped
    calls.clear();
    cloneMuzzle->SetActive(true);
    // The first activation catches up on Awake, which shows that the copy had not been awoken
    // earlier.
    EXPECT_EQ(calls, (Calls{"M.Awake", "M.OnEnable"}));
}

TEST_F(CloneTest, CloneUnderParentKeepsLocalPlacement) {
    auto parent = world.CreateObject("Pad");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 180, 0});
    auto clone = world.Instantiate(*tower, parent.get());
    Transform& t = clone->GetTransform();
    EXPECT_EQ(t.Parent(), parent.get());
    EXPECT_EQ(parent->GetTransform().ChildCount(), 1u);
    // The template's local values are kept as they are and not recalculated to preserve a world
    // position.
    EXPECT_EQ(t.LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(t.LocalScale(), (Vec3{2, 2, 2}));
    // Local (1, 2, 3) turned half around Y is (-1, 2, -3), and the pad's offset of (10, 0, 0)
    // makes it (9, 2, -3). The tolerance allows for rounding in the rotation.
    Vec3 p = t.Position();
    EXPECT_NEAR(p.x, 9, 1e-4f);  // yawed half a turn: local +X is world -X
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, -3, 1e-4f);
    // A clone with a parent must not be listed as a root as well, or the world would hold it in
    // two places.
    for (auto& root : world.Roots()) EXPECT_NE(root.get(), clone.get());
}

TEST_F(CloneTest, CloneUnderInactiveParentWaitsForIt) {
    tower->AddComponent<Recorder>(&calls, "T");
    auto parent = world.CreateObject("Pad");
    parent->SetActive(false);
    // The clone itself is active; only its parent holds it back, so activating the parent must
    // reach down to it.
    auto clone = world.Instantiate(*tower, parent.get());
    world.Step(FRAME);
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (Calls{"T.Awake", "T.OnEnable"}));
}

}  // namespace
