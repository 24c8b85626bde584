/*
 * Checks overlap and ray queries, trigger contacts, pointer callbacks and screen rays against real
 * Worlds whose PHYSICS slot holds a Physics system. Many queries are asked twice, through the grid
 * and through a plain scan of the colliders, and the answers must be equal, so an index error
 * shows even in random scenes with no expected result. The first query takes the poses as they
 * stand; later moves are seen after a frame or SyncTransforms, while switching a collider on or
 * off counts at once. Shape tables give each case a world of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayBoxTest.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr double FRAME = 1.0 / 60;
constexpr float INF = std::numeric_limits<float>::infinity();
const int EVERYTHING = LayerMask::EVERYTHING;

WorldOptions OptionsAt(const std::filesystem::path& folder) {
    WorldOptions options;
    options.dataFolder = folder;
    return options;
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// An index outside 0 to 2 gives the zero vector, so callers wrap theirs with % 3.
Vec3 Axis(int i) { return {i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f}; }

// Every trigger contact its object hears, by the other collider's object name.
class ContactLog : public Behaviour<ContactLog> {
public:
    static constexpr const char* TYPE_NAME = "ContactLog";
    // Keeps a copy of the name, not a pointer, so the log can still be read after the other object
    // is destroyed.
    void OnTriggerEnter(Component& other) override { entered.push_back(other.Owner().name); }
    std::vector<std::string> entered;
};

// Destroys whatever enters it and drops a new collider in its place, as a kill zone
// with an effect would: contacts must survive colliders coming and going mid-dispatch.
class KillZone : public Behaviour<KillZone> {
public:
    static constexpr const char* TYPE_NAME = "KillZone";
    void OnTriggerEnter(Component& other) override {
        World& world = GetWorld();
        // The object is still read after this call, for its name and position, so the handler
        // relies on Destroy leaving it in place until the callback is over.
        world.Destroy(other.Owner());
        // Debris is destroyed without a successor. Otherwise each piece would leave another in the
        // zone, and the chain would go on with every physics step.
        if (other.Owner().name == "debris") return;
        auto debris = world.CreateObject("debris");
        debris->GetTransform().SetPosition(other.Owner().GetTransform().Position());
        // Stands where the victim stood, inside the zone, so it makes a contact of its own in a
        // later step.
        debris->AddComponent<SphereCollider>();
        // Switches off a collider whose contact is being delivered at this moment, which changes
        // the set of colliders in the middle of the dispatch.
        other.SetEnabled(false);
    }
};

// Pointer callbacks as "object:event" lines in a shared log.
class PointerLog : public Behaviour<PointerLog> {
public:
    static constexpr const char* TYPE_NAME = "PointerLog";
    // Borrowed from the fixture and written without a null check, so it has to be set before the
    // first pointer event.
    std::vector<std::string>* sink = nullptr;
    void OnPointerEnter() override { Write("enter"); }
    void OnPointerExit() override { Write("exit"); }
    void OnPointerDown() override { Write("down"); }
    void OnPointerUp() override { Write("up"); }

private:
    void Write(const char* event) { sink->push_back(Owner().name + ":" + event); }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        world.AddSystem(engine::World::SystemSlot::PHYSICS, std::make_shared<Physics>(world));
        // A plain pointer to the system the world holds, valid as long as the world is.
        physics = world.System<Physics>();
    }

    std::shared_ptr<GameObject> Object(const std::string& name, Vec3 position = {}, int layer = 0) {
        auto o = world.CreateObject(name);
        o->GetTransform().SetPosition(position);
        o->layer = layer;
        return o;
    }
    SphereCollider& Sphere(const std::string& name, Vec3 position, float radius = 0.5f, int layer = 0) {
        // The shared pointers are dropped at the end of the line. The reference returned stays
        // good because the world holds the object, and it ends when the object is destroyed.
        auto& c = *Object(name, position, layer)->AddComponent<SphereCollider>();
        c.radius = radius;
        return c;
    }
    BoxCollider& Box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, Vec3 euler = {}) {
        auto o = Object(name, position);
        o->GetTransform().SetEulerAngles(euler);
        auto& c = *o->AddComponent<BoxCollider>();
        c.size = size;
        return c;
    }
    CapsuleCollider& Capsule(const std::string& name, Vec3 position, float radius, float height, int direction) {
        auto& c = *Object(name, position)->AddComponent<CapsuleCollider>();
        c.radius = radius;
        c.height = height;
        // 0, 1 and 2 stand for the X, Y and Z axis of the object.
        c.direction = direction;
        return c;
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& found) {
        std::vector<std::string> names;
        for (Collider* c : found) names.push_back(c->Owner().name);
        return names;
    }
    // The grid query, after checking that the plain scan agrees with it.
    std::vector<std::string> Overlap(Vec3 center, float radius, int mask = EVERYTHING, bool triggers = true) {
        auto grid = physics->OverlapSphere(center, radius, mask, triggers);
        // Compares the two lists element by element, so the same colliders in another order also
        // fail. The results that the tests expect are in creation order.
        EXPECT_EQ(grid, physics->OverlapSphereScan(center, radius, mask, triggers));
        return Names(grid);
    }
    std::optional<RaycastHit> Cast(Vec3 origin, Vec3 direction, float maxDistance = INF, int mask = EVERYTHING,
                                   bool triggers = true) {
        // Scaled to unit length, so that the hit distance is in world units. A zero direction is
        // passed on too, which the hostile input test makes use of.
        Ray ray{origin, direction.Normalized()};
        auto grid = physics->Raycast(ray, maxDistance, mask, triggers);
        auto scan = physics->RaycastScan(ray, maxDistance, mask, triggers);
        EXPECT_EQ(grid.has_value(), scan.has_value());
        if (grid && scan) {
            EXPECT_EQ(grid->collider, scan->collider);
            // Exact equality on floats is meant: grid and scan have to reach the same number for
            // the same collider, not just a close one.
            EXPECT_EQ(grid->distance, scan->distance);
        }
        return grid;
    }
    std::string HitName(Vec3 origin, Vec3 direction, float maxDistance = INF, int mask = EVERYTHING,
                        bool triggers = true) {
        auto hit = Cast(origin, direction, maxDistance, mask, triggers);
        // A miss becomes an empty string, so that tables can list it beside the names.
        return hit ? hit->collider->Owner().name : "";
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; i++) world.Step(FRAME);
    }

    // Declared before the world, whose initializer needs the path and which has to be gone before
    // the folder is.
    PrefsTestFolder folder;
    World world{OptionsAt(folder.Path())};
    Physics* physics = nullptr;
};

// ---------------------------------------------------------------- overlap shapes

struct OverlapCase {
    std::string name;
    std::function<void(GameObject&)> build;  // the collider on an object at the origin
    Vec3 center;
    float radius;
    bool overlaps;
};

// Turns a setup for one collider type into a builder that fits any row of a table. The builder
// adds the collider first and then hands it over with the object's transform. It keeps its own
// copy of the setup, since it runs long after the function that made the table has returned.
template <class C>
std::function<void(GameObject&)> With(std::function<void(C&, Transform&)> setup) {
    return [setup](GameObject& o) { setup(*o.AddComponent<C>(), o.GetTransform()); };
}

std::vector<OverlapCase> OverlapCases() {
    auto unitSphere = With<SphereCollider>([](SphereCollider& c, Transform&) { c.radius = 1; });
    // Faces lie 1 from the centre. For a probe off the edge at (1, 1), 1.7 leaves a gap of 0.7 *
    // sqrt 2 = 0.99 and radius 1 touches, while 1.72 leaves 1.02 and does not.
    auto cube = With<BoxCollider>([](BoxCollider& c, Transform&) { c.size = {2, 2, 2}; });
    auto turnedCube = With<BoxCollider>([](BoxCollider& c, Transform& t) {
        c.size = {2, 2, 2};
        // Turned by 45 degrees the cube points an edge along X, sqrt 2 = 1.414 from the centre. A
        // probe of radius 1 therefore touches at 2.4 but not at 2.45, and a test against the
        // unturned faces would miss both.
        t.SetEulerAngles({0, 45, 0});
    });
    // The default size of 1 becomes 4 by 1 by 0.5, so the half extents are 2 along X and 0.25
    // along Z. Probes of radius 1 touch at x = 3 and z = 1.25.
    auto stretchedBox = With<BoxCollider>([](BoxCollider&, Transform& t) { t.SetLocalScale({4, 1, 0.5f}); });
    auto scaledSphere = With<SphereCollider>([](SphereCollider& c, Transform& t) {
        c.radius = 1;
        // The -3 gives a radius of 3, so a probe of radius 1 touches at x = 4, although the scale
        // along X itself is 1.
        t.SetLocalScale({1, -3, 0.5f});  // the largest absolute axis counts
    });
    auto offsetSphere = With<SphereCollider>([](SphereCollider& c, Transform& t) {
        c.radius = 0.5f;
        c.center = {0, 1, 0};
        // The probe at height 5 with radius 0.5 just touches: 5 - 3 = 1.5 + 0.5. With an unscaled
        // centre at height 1 it would be far off.
        t.SetLocalScale({1, 3, 1});  // centre (0, 3, 0), radius 1.5
    });
    auto offsetTurnedBox = With<BoxCollider>([](BoxCollider& c, Transform& t) {
        c.center = {1, 0, 0};
        t.SetEulerAngles({0, 90, 0});  // +X turns to -Z
    });
    auto scaledCapsule = With<CapsuleCollider>([](CapsuleCollider& c, Transform& t) {
        c.radius = 0.5f;
        c.height = 4;
        c.direction = 1;
        // The radius takes the larger of the two scales across the axis, 2 and not 1, and the
        // height takes the scale along it. The tip is thus at 6, touched from 6.5 by a radius of
        // 0.5, and the side along Z is at 1, touched from 1.5.
        t.SetLocalScale({2, 3, 1});  // radius 1, height 12
    });
    auto shortCapsule = With<CapsuleCollider>([](CapsuleCollider& c, Transform&) {
        c.radius = 1;
        // There is no room for a core between the caps, so the radius of 1 decides alone and a
        // probe of radius 1 touches at height 2.
        c.height = 1;  // shorter than its width: a sphere
    });
    auto lyingCapsule = With<CapsuleCollider>([](CapsuleCollider& c, Transform& t) {
        c.radius = 0.5f;
        c.height = 4;
        c.direction = 1;
        // Roll lays the Y axis along X, so the tips are at x = -2 and 2; the same probe at height
        // 2.5 finds nothing.
        t.SetEulerAngles({0, 0, 90});
    });
    std::vector<OverlapCase> cases = {
        {"sphere inside", unitSphere, {0.3f, 0, 0}, 0.1f, true},
        {"sphere touching", unitSphere, {2, 0, 0}, 1, true},
        {"sphere just apart", unitSphere, {2.01f, 0, 0}, 1, false},
        {"scaled sphere touching", scaledSphere, {4, 0, 0}, 1, true},
        {"scaled sphere just apart", scaledSphere, {4.02f, 0, 0}, 1, false},
        {"sphere centre scales with the object", offsetSphere, {0, 5, 0}, 0.5f, true},
        {"box inside", cube, {0.5f, 0.5f, 0.5f}, 0.1f, true},
        {"box face touching", cube, {2, 0, 0}, 1, true},
        {"box face just apart", cube, {2.01f, 0, 0}, 1, false},
        {"box edge touching", cube, {1.7f, 1.7f, 0}, 1, true},
        {"box edge just apart", cube, {1.72f, 1.72f, 0}, 1, false},
        {"turned box reaches with its edge", turnedCube, {2.4f, 0, 0}, 1, true},
        {"turned box just apart", turnedCube, {2.45f, 0, 0}, 1, false},
        {"stretched box touching its long side", stretchedBox, {3, 0, 0}, 1, true},
        {"stretched box touching its thin side", stretchedBox, {0, 0, 1.25f}, 1, true},
        {"stretched box just apart", stretchedBox, {0, 0, 1.27f}, 1, false},
        {"box centre turns with the object", offsetTurnedBox, {0, 0, -1}, 0.1f, true},
        {"box centre not left unturned", offsetTurnedBox, {1, 0, 0}, 0.1f, false},
        {"scaled capsule tip touching", scaledCapsule, {0, 6.5f, 0}, 0.5f, true},
        {"scaled capsule tip just apart", scaledCapsule, {0, 6.55f, 0}, 0.5f, false},
        {"scaled capsule is round", scaledCapsule, {0, 0, 1.5f}, 0.5f, true},
        {"scaled capsule side just apart", scaledCapsule, {0, 0, 1.55f}, 0.5f, false},
        {"short capsule as sphere", shortCapsule, {0, 2, 0}, 1, true},
        {"short capsule just apart", shortCapsule, {0, 2.02f, 0}, 1, false},
        {"lying capsule tip touching", lyingCapsule, {2.5f, 0, 0}, 0.5f, true},
        {"lying capsule no longer upright", lyingCapsule, {0, 2.5f, 0}, 0.5f, false},
    };
    // Repeats the capsule checks for each direction, so that an axis mixed up in the shape code
    // shows in its own row.
    for (int axis = 0; axis < 3; axis++) {
        auto capsule = With<CapsuleCollider>([axis](CapsuleCollider& c, Transform&) {
            c.radius = 0.5f;
            c.height = 4;  // core from -1.5 to 1.5 along the axis
            c.direction = axis;
        });
        // The next axis round, so the sideways probe is at a right angle to the capsule for each
        // of the three directions.
        Vec3 along = Axis(axis), across = Axis((axis + 1) % 3);
        std::string tag = " on axis " + std::to_string(axis);
        // The tip is at 1.5 + 0.5 = 2, and a probe of radius 0.5 reaches it from 2.5.
        cases.push_back({"capsule tip touching" + tag, capsule, along * 2.5f, 0.5f, true});
        cases.push_back({"capsule tip just apart" + tag, capsule, along * 2.55f, 0.5f, false});
        // Beside the very end of the core, where side and cap meet; the gap of 1 is the two radii
        // of 0.5 together.
        cases.push_back({"capsule side touching" + tag, capsule, along * 1.5f + across, 0.5f, true});
        cases.push_back({"capsule side just apart" + tag, capsule, along * 1.5f + across * 1.05f, 0.5f, false});
        cases.push_back({"capsule not along another axis" + tag, capsule, across * 2.5f, 0.5f, false});
    }
    return cases;
}

TEST_F(PhysicsTest, OverlapSphereIsExactForEveryShape) {
    for (const OverlapCase& c : OverlapCases()) {
        SCOPED_TRACE(c.name);
        PrefsTestFolder caseFolder;
        // A fresh world leaves the shape as the only collider, so the number found is the whole
        // answer.
        World caseWorld(OptionsAt(caseFolder.Path()));
        caseWorld.AddSystem(engine::World::SystemSlot::PHYSICS, std::make_shared<Physics>(caseWorld));
        c.build(*caseWorld.CreateObject("shape"));
        Physics& p = *caseWorld.System<Physics>();
        EXPECT_EQ(p.OverlapSphere(c.center, c.radius).size(), c.overlaps ? 1u : 0u);
        EXPECT_EQ(p.OverlapSphereScan(c.center, c.radius).size(), c.overlaps ? 1u : 0u);
    }
}

TEST_F(PhysicsTest, ChildCollidersUseTheWholeWorldTransform) {
    auto parent = Object("parent", {10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    parent->GetTransform().SetEulerAngles({0, 90, 0});  // +Z turns to +X
    auto child = world.CreateObject("child", parent.get());
    child->GetTransform().SetLocalPosition({0, 0, 1});
    child->AddComponent<SphereCollider>()->radius = 0.5f;  // world centre (12, 0, 0), radius 1

    // The gap of 2 is the scaled radius 1 plus the probe's 1. With just the parent's position
    // applied the centre would be (10, 0, 1), and this probe would miss.
    EXPECT_EQ(Overlap({14, 0, 0}, 1), std::vector<std::string>{"child"});
    EXPECT_TRUE(Overlap({12, 0, 2.01f}, 1).empty());
}

// ---------------------------------------------------------------- layers, filters, order

TEST_F(PhysicsTest, LayerNamesAndMasks) {
    struct Case {
        const char* name;
        int layer;
    };
    const Case cases[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
                          {"UI", 5},      {"Enemy", 8},         {"enemy", -1},         {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
        // An unknown name, or one in the wrong case, has layer -1 and must give an empty mask, not
        // a shift by -1. Enemy on layer 8 gives 1 << 8 = 256.
        EXPECT_EQ(LayerMask::GetMask(c.name), c.layer < 0 ? 0 : 1 << c.layer);
    }
}

TEST_F(PhysicsTest, MasksAndTriggerFlagFilterOverlapsAndRays) {
    int enemy = LayerMask::NameToLayer("Enemy");
    Sphere("default", {0, 0, 2});
    Sphere("water", {0, 0, 4}, 0.5f, LayerMask::NameToLayer("Water"));
    Sphere("enemy", {0, 0, 6}, 0.5f, enemy);
    // Stands in front of the others, so a ray that accepts triggers stops here first and one that
    // ignores them has to go on to the next.
    Sphere("enemy zone", {0, 0, 1}, 0.5f, enemy).isTrigger = true;
    struct Case {
        int mask;
        bool triggers;
        std::vector<std::string> overlaps;  // in creation order
        std::string firstHit;
    };
    int defaultOrWater = LayerMask::GetMask("Default") | LayerMask::GetMask("Water");
    const Case cases[] = {
        {EVERYTHING, true, {"default", "water", "enemy", "enemy zone"}, "enemy zone"},
        {EVERYTHING, false, {"default", "water", "enemy"}, "default"},
        {LayerMask::GetMask("Enemy"), true, {"enemy", "enemy zone"}, "enemy zone"},
        {LayerMask::GetMask("Enemy"), false, {"enemy"}, "enemy"},
        {defaultOrWater, true, {"default", "water"}, "default"},
        {LayerMask::GetMask("Water"), true, {"water"}, "water"},
        {0, true, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " triggers " << c.triggers);
        // The sphere covers all four objects, so any difference between the rows comes from the
        // filters alone.
        EXPECT_EQ(Overlap({0, 0, 3}, 10, c.mask, c.triggers), c.overlaps);
        EXPECT_EQ(HitName({0, 0, -5}, {0, 0, 1}, INF, c.mask, c.triggers), c.firstHit);
    }
}

TEST_F(PhysicsTest, SwitchedOffCollidersAreInNoQuery) {
    auto& disabled = Sphere("disabled", {0, 0, 0});
    auto& hidden = Sphere("hidden", {1, 0, 0});
    auto parent = Object("parent");
    auto child = world.CreateObject("child", parent.get());
    child->AddComponent<BoxCollider>();
    Sphere("plain", {-1, 0, 0});
    // A frame and a query with everything switched on come first, so that the changes below act on
    // an index that already holds all four.
    StepFrames(1);
    EXPECT_EQ(Overlap({}, 5), (std::vector<std::string>{"disabled", "hidden", "child", "plain"}));

    // Switching off takes effect at once, without waiting for a frame.
    disabled.SetEnabled(false);
    hidden.Owner().SetActive(false);
    // The child's own flags are untouched; it drops out because its parent is inactive.
    parent->SetActive(false);
    EXPECT_EQ(Overlap({}, 5), std::vector<std::string>{"plain"});
    EXPECT_EQ(HitName({-5, 0, 0}, {1, 0, 0}), "plain");
    EXPECT_EQ(HitName({5, 0, 0}, {-1, 0, 0}), "plain");

    disabled.SetEnabled(true);
    parent->SetActive(true);
    // "hidden" stays out, since its object was not made active again. The two that return take
    // their old places in the order.
    EXPECT_EQ(Overlap({}, 5), (std::vector<std::string>{"disabled", "child", "plain"}));

    world.Destroy(*child);
    world.Destroy(disabled.Owner());
    // Destruction is checked after a frame, unlike switching off, which the queries above follow
    // at once.
    StepFrames(1);
    EXPECT_EQ(Overlap({}, 5), std::vector<std::string>{"plain"});
}

TEST_F(PhysicsTest, OverlapResultsFollowCreationOrder) {
    Sphere("far", {0, 0, 5});
    auto& nearOne = Sphere("near", {0, 0, 1});
    Sphere("middle", {0, 0, 3});
    // The copy counts as created now, so it comes last although it ends up nearest to the centre
    // of the query.
    auto copy = world.Instantiate(nearOne.Owner());
    copy->name = "copy";
    copy->GetTransform().SetPosition({0, 0, 0.5f});
    EXPECT_EQ(Overlap({}, 10), (std::vector<std::string>{"far", "near", "middle", "copy"}));

    // The serial comes with creation, not with each switching on.
    auto* far = physics->OverlapSphere({0, 0, 5}, 0.1f).at(0);
    far->SetEnabled(false);
    far->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(Overlap({}, 10), (std::vector<std::string>{"far", "near", "middle", "copy"}));
}

// ---------------------------------------------------------------- rays

TEST_F(PhysicsTest, RayHitsTheNearestOfSeveral) {
    Sphere("sphere", {0, 0, 10}, 1);
    Box("box", {0, 0, 6}, {2, 2, 2});
    Capsule("capsule", {0, 0, 3}, 0.5f, 4, 1);
    // Lies on the same line but on the other side of the origin, so it must not be taken for a hit
    // at a negative distance.
    Capsule("behind", {0, 0, -3}, 0.5f, 4, 1);
    auto hit = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner().name, "capsule");
    // The capsule's near side is at 3 - 0.5 = 2.5; the box face would follow at 5 and the sphere
    // at 9.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-5f);
    ExpectNear(hit->point, {0, 0, 2.5f});
    ExpectNear(hit->normal, {0, 0, -1});

    // Switched off without a frame in between: the very next ray has to pass through to the box.
    hit->collider->SetEnabled(false);
    hit = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner().name, "box");
    EXPECT_NEAR(hit->distance, 5, 1e-5f);
}

struct RayCase {
    std::string name;
    std::function<void(GameObject&)> build;  // the collider on an object at the origin
    Vec3 origin;
    Vec3 direction;
    // Inclusive: the sphere whose surface is 4 away is hit with a limit of 4 and missed with 3.99.
    float maxDistance;
    std::optional<float> distance;  // none: no hit
    // Compared only when a hit is expected, so the rows for misses leave it empty.
    Vec3 normal;
};

std::vector<RayCase> RayCases() {
    auto unitSphere = With<SphereCollider>([](SphereCollider& c, Transform&) { c.radius = 1; });
    auto turnedCube = With<BoxCollider>([](BoxCollider& c, Transform& t) {
        c.size = {2, 2, 2};
        // A ray along (1, 0, 1) meets this face squarely. It starts 5 * sqrt 2 = 7.07 from the
        // centre and the face is 1 away from it, so the distance is 6.07.
        t.SetEulerAngles({0, 45, 0});  // +Z turns to (1, 0, 1) / sqrt 2
    });
    // The scale puts the ends at z = -2 and 2, so a ray from the side hits at z = 1.9 and goes
    // past at 2.1. The side itself is at x = 0.5, which gives 5 - 0.5 = 4.5.
    auto longBox = With<BoxCollider>([](BoxCollider&, Transform& t) { t.SetLocalScale({1, 1, 4}); });
    // The core runs from x = -1.5 to 1.5. For the ray at height 0.3 the cap's surface is sqrt(0.25
    // - 0.09) = 0.4 before x = -1.5, at -1.9, so the distance from -5 is 3.1 and the normal (-0.4,
    // 0.3) / 0.5 = (-0.8, 0.6).
    auto lyingCapsule = With<CapsuleCollider>([](CapsuleCollider& c, Transform&) {
        c.radius = 0.5f;
        c.height = 4;
        c.direction = 0;
    });
    const float root2 = std::sqrt(2.0f);
    // Besides distances the rows fix two rules: a ray that just grazes a sphere counts as a hit,
    // and one that starts inside a shape does not hit that shape.
    return {
        {"sphere front", unitSphere, {0, 0, -5}, {0, 0, 1}, INF, 4, {0, 0, -1}},
        {"sphere grazed", unitSphere, {1, 0, -5}, {0, 0, 1}, INF, 5, {1, 0, 0}},
        {"sphere missed", unitSphere, {1.01f, 0, -5}, {0, 0, 1}, INF, std::nullopt, {}},
        {"sphere behind the ray", unitSphere, {0, 0, 5}, {0, 0, 1}, INF, std::nullopt, {}},
        {"sphere beyond max distance", unitSphere, {0, 0, -5}, {0, 0, 1}, 3.99f, std::nullopt, {}},
        {"sphere at exactly max distance", unitSphere, {0, 0, -5}, {0, 0, 1}, 4, 4, {0, 0, -1}},
        {"sphere from inside", unitSphere, {0.5f, 0, 0}, {0, 0, 1}, INF, std::nullopt, {}},
        {"turned box along its axis",
         turnedCube,
         {-5, 0, -5},
         {1, 0, 1},
         INF,
         5 * root2 - 1,
         {-1 / root2, 0, -1 / root2}},
        {"turned box from inside", turnedCube, {0.2f, 0, 0}, {1, 0, 0}, INF, std::nullopt, {}},
        {"scaled box end", longBox, {0, 0, -10}, {0, 0, 1}, INF, 8, {0, 0, -1}},
        {"scaled box side", longBox, {5, 0, 1.9f}, {-1, 0, 0}, INF, 4.5f, {1, 0, 0}},
        {"scaled box passed by", longBox, {5, 0, 2.1f}, {-1, 0, 0}, INF, std::nullopt, {}},
        {"capsule body", lyingCapsule, {1.5f, 0, -5}, {0, 0, 1}, INF, 4.5f, {0, 0, -1}},
        {"capsule body from above", lyingCapsule, {-1, 3, 0}, {0, -1, 0}, INF, 2.5f, {0, 1, 0}},
        {"capsule cap", lyingCapsule, {-5, 0, 0}, {1, 0, 0}, INF, 3, {-1, 0, 0}},
        {"capsule cap off the axis", lyingCapsule, {-5, 0.3f, 0}, {1, 0, 0}, INF, 3.1f, {-0.8f, 0.6f, 0}},
        {"capsule passed by its cap", lyingCapsule, {2.3f, 0, -5}, {0, 0, 1}, INF, std::nullopt, {}},
        {"capsule from inside", lyingCapsule, {1.9f, 0, 0}, {0, 1, 0}, INF, std::nullopt, {}},
    };
}

TEST_F(PhysicsTest, RaycastIsExactForEveryShape) {
    for (const RayCase& c : RayCases()) {
        SCOPED_TRACE(c.name);
        PrefsTestFolder caseFolder;
        World caseWorld(OptionsAt(caseFolder.Path()));
        caseWorld.AddSystem(engine::World::SystemSlot::PHYSICS, std::make_shared<Physics>(caseWorld));
        c.build(*caseWorld.CreateObject("shape"));
        Physics& p = *caseWorld.System<Physics>();
        Ray ray{c.origin, c.direction.Normalized()};
        auto hit = p.Raycast(ray, c.maxDistance);
        auto scan = p.RaycastScan(ray, c.maxDistance);
        // Stops the test here on a mismatch, since the lines below read both results and would
        // otherwise dereference an empty one.
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        ASSERT_EQ(scan.has_value(), c.distance.has_value());
        if (!c.distance) continue;
        EXPECT_NEAR(hit->distance, *c.distance, 1e-4f);
        EXPECT_EQ(hit->distance, scan->distance);
        ExpectNear(hit->normal, c.normal);
        // The direction is unit length by now, so the expected point is simply that distance along
        // it.
        ExpectNear(hit->point, ray.origin + ray.direction * *c.distance);
    }
}

TEST_F(PhysicsTest, RayStartingInsideAColliderHitsTheNextOne) {
    Sphere("big sphere", {0, 0, 0}, 5);
    Box("box", {0, 0, 0}, {3, 3, 3});
    Capsule("capsule", {0, 0, 1}, 1, 3, 2);
    Box("wall", {0, 0, 12}, {10, 10, 2});
    auto hit = Cast({0, 0, 0.5f}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner().name, "wall");
    // The start at z = 0.5 lies inside all three shapes. The wall's near face is at 12 - 1 = 11,
    // which leaves 10.5.
    EXPECT_NEAR(hit->distance, 10.5f, 1e-4f);
    // From outside, the same colliders are hit as usual.
    EXPECT_EQ(HitName({0, 0, -20}, {0, 0, 1}), "big sphere");
}

// ---------------------------------------------------------------- grid against scan

TEST_F(PhysicsTest, GridAnswersEqualScanAnswersOnARandomScene) {
    // The fixed seed repeats the same scene on each run. The standard leaves the numbers a
    // distribution draws to the library, so the limits at the end of the test are loose.
    std::mt19937 rng(20240617);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // Enemy is listed twice, so about half the objects are on it and the mask for it has plenty to
    // find.
    const int layers[] = {0, 4, 8, 8};
    std::vector<std::shared_ptr<GameObject>> objects;
    for (int i = 0; i < 320; i++) {
        // Parents are picked from objects already made, so no cycle can arise, and the guard on i
        // makes sure there are some to pick from.
        GameObject* parent = i > 20 && pick(5) == 0 ? objects[pick(i)].get() : nullptr;
        auto o = world.CreateObject("c" + std::to_string(i), parent);
        // A few stand in one spot, as a crowd at the base would.
        Vec3 at = i % 40 == 0 ? Vec3{1, 0, 1} : Vec3{uniform(-20, 20), uniform(-2, 3), uniform(-90, 15)};
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetEulerAngles({uniform(0, 360), uniform(0, 360), uniform(0, 360)});
        // The uneven scale with a negative Z makes mirrored poses, and under a turned parent also
        // skewed ones, which the bounds in the grid have to cover.
        o->GetTransform().SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), uniform(-2, -0.5f)});
        o->layer = layers[pick(4)];
        Collider* c = nullptr;
        switch (pick(3)) {
            case 0: c = o->AddComponent<SphereCollider>().get(); break;
            case 1: c = o->AddComponent<BoxCollider>().get(); break;
            default:
                c = o->AddComponent<CapsuleCollider>().get();
                c->center = {0, 1, 0};
                break;
        }
        c->isTrigger = pick(7) == 0;
        objects.push_back(o);
    }
    // A file of zombies as a spawner sends them, packed far tighter than the grid's cells.
    for (int i = 0; i < 90; i++) {
        auto o = world.CreateObject("file" + std::to_string(i));
        // 0.7 apart with radii from 0.45 to 0.51, so neighbours overlap and many colliders share a
        // stretch of the grid.
        o->GetTransform().SetPosition({-8, 0, -80 + 0.7f * static_cast<float>(i)});
        o->layer = 8;
        auto c = o->AddComponent<CapsuleCollider>();
        c->radius = 0.45f + 0.01f * static_cast<float>(i % 7);
        c->height = 2.6f + 0.1f * static_cast<float>(i % 5);
        c->center = {0, 1.3f, 0};
        objects.push_back(o);
    }
    Box("ground", {0, -0.5f, -40}, {200, 1, 200});  // far larger than a cell
    Box("wall", {0, 5, -120}, {60, 10, 1});

    // Added up over all the rounds of the comparison and checked once at the end of the test.
    int found = 0, hits = 0;
    // Draws a new set of queries each time it is called, as the generator runs on. A failed ASSERT
    // leaves this lambda only, and the test goes on to the next change of the scene.
    auto compare = [&] {
        const int masks[] = {EVERYTHING, LayerMask::GetMask("Enemy"), LayerMask::GetMask("Water") | 1};
        for (int q = 0; q < 400; q++) {
            Vec3 center{uniform(-25, 25), uniform(-3, 4), uniform(-100, 20)};
            // One query in ten is tiny or almost a point, where the cells looked at are few.
            float radius = q % 10 == 0 ? uniform(0, 0.3f) : uniform(0.5f, 25);
            int mask = masks[pick(3)];
            bool triggers = pick(2) == 0;
            auto grid = physics->OverlapSphere(center, radius, mask, triggers);
            ASSERT_EQ(grid, physics->OverlapSphereScan(center, radius, mask, triggers)) << "query " << q;
            // The shortcut for a single result must give the first in creation order, not just any
            // collider it meets, and null when there is none.
            ASSERT_EQ(physics->OverlapSphereFirst(center, radius, mask, triggers),
                      grid.empty() ? nullptr : grid.front())
                << "query " << q;
            found += static_cast<int>(grid.size());

            // One ray in eight runs along an axis, one in eight in an axis plane (the walk's
            // start and the box tests' parallel lanes are worked out apart for those), and
            // one in eight comes down from above, as the pointer does, often from outside the grid.
            const Vec3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
            Vec3 direction = Vec3{uniform(-1, 1), uniform(-0.3f, 0.3f), uniform(-1, 1)}.Normalized();
            Vec3 origin{uniform(-25, 25), uniform(0, 3), uniform(-100, 20)};
            if (q % 8 == 0) direction = axes[pick(6)];
            if (q % 8 == 4) direction = (Vec3{uniform(-1, 1), 0, uniform(-1, 1)} + axes[pick(6)] * 0.5f).Normalized();
            if (q % 8 == 6) {
                origin.y = uniform(5, 40);
                direction = Vec3{uniform(-0.5f, 0.5f), -1, uniform(-1, 1)}.Normalized();
            }
            // Along the ground's top face, grazing it.
            if (q % 16 == 2) {
                origin.y = 0;
                // The index is 0 or 4, so the ray runs along +X or +Z. At height 0 it lies in the
                // ground's top face, -0.5 + 0.5 = 0.
                direction = axes[pick(2) * 4];
            }
            // A third of the rays have no limit, so the walk through the grid has to end at its
            // border and not at a distance.
            float reach = q % 3 == 0 ? INF : uniform(1, 150);
            Ray ray{origin, direction};
            auto hit = physics->Raycast(ray, reach, mask, triggers);
            auto scan = physics->RaycastScan(ray, reach, mask, triggers);
            ASSERT_EQ(hit.has_value(), scan.has_value()) << "ray " << q;
            if (!hit) continue;
            hits++;
            EXPECT_EQ(hit->collider, scan->collider) << "ray " << q;
            EXPECT_EQ(hit->distance, scan->distance) << "ray " << q;
        }
    };
    compare();
    // The zombies walk: every pose changes, and the next frame's grid must follow.
    for (auto& o : objects) o->GetTransform().SetLocalPosition(o->GetTransform().LocalPosition() + Vec3{0.3f, 0, 1.7f});
    // Without this frame the queries would still answer from the snapshot taken before the move.
    StepFrames(1);
    compare();
    // Everything grows a little, most of it within the cells it was in.
    for (int step = 0; step < 3; step++) {
        // Three rounds come to 1.04 * 1.04 * 1.04 = 1.12 for an object without a parent; children
        // also grow with theirs.
        for (auto& o : objects) o->GetTransform().SetLocalScale(o->GetTransform().LocalScale() * 1.04f);
        StepFrames(1);
        compare();
    }
    // A third switched off, then back on among as many again new ones: the cells no
    // longer suit the colliders and are chosen anew.
    for (size_t i = 0; i < objects.size(); i += 3) objects[i]->GetComponent<Collider>()->SetEnabled(false);
    StepFrames(1);
    compare();
    for (size_t i = 0; i < objects.size(); i += 3) objects[i]->GetComponent<Collider>()->SetEnabled(true);
    // More than doubles the scene at once, after a good part of the entries has just been switched
    // off and on.
    for (int i = 0; i < 500; i++) {
        auto o = world.CreateObject("late" + std::to_string(i));
        o->GetTransform().SetPosition({uniform(-20, 20), uniform(-2, 3), uniform(-90, 15)});
        o->layer = layers[pick(4)];
        o->AddComponent<SphereCollider>()->radius = uniform(0.2f, 1.5f);
        objects.push_back(o);
    }
    StepFrames(1);
    compare();
    EXPECT_GT(found, 4000);  // the scene is dense enough for the comparison to mean something
    EXPECT_GT(hits, 200);
}

// The grid's box test (SSE where there is SSE) against the plain slab test, on the
// cases where lanes behave apart: axes the ray is parallel to, origins on a face or
// inside, boxes the ray only grazes at an edge or corner, flat boxes, no reach at all.
TEST(RayBoxTest, RulesOutExactlyWhatTheSlabTestRulesOut) {
    // The flat box has no height at all, so its lower and upper planes in Y are the same.
    const Aabb unit{{0, 0, 0}, {1, 1, 1}}, flat{{0, 0.5f, 0}, {1, 0.5f, 1}};
    struct Case {
        const char* name;
        Vec3 origin, direction;
        Aabb box;
        float reach;
    };
    const Case cases[] = {
        {"head on", {-2, 0.5f, 0.5f}, {1, 0, 0}, unit, INF},
        {"too short", {-2, 0.5f, 0.5f}, {1, 0, 0}, unit, 1.5f},
        {"parallel beside", {-2, 1.5f, 0.5f}, {1, 0, 0}, unit, INF},
        {"parallel on the face", {-2, 1, 0.5f}, {1, 0, 0}, unit, INF},
        {"parallel just off the face", {-2, 1.0001f, 0.5f}, {1, 0, 0}, unit, INF},
        {"along an edge", {-2, 1, 1}, {1, 0, 0}, unit, INF},
        {"grazing a corner", {-1, 0, 2}, Vec3{1, 0, -1}.Normalized(), unit, INF},
        {"from inside", {0.5f, 0.5f, 0.5f}, Vec3{1, 2, 3}.Normalized(), unit, INF},
        {"from inside, no reach", {0.5f, 0.5f, 0.5f}, {0, 0, -1}, unit, 0},
        {"behind", {2, 0.5f, 0.5f}, {1, 0, 0}, unit, INF},
        {"down onto a flat box", {0.5f, 3, 0.5f}, {0, -1, 0}, flat, INF},
        {"across a flat box", {-1, 0.5f, 0.5f}, {1, 0, 0}, flat, INF},
        {"tiny components", {-2, 0.5f, 0.5f}, {1, 1e-13f, -1e-13f}, unit, INF},
    };
    // Holds the fast test against the plain one for a single ray and box. The row does not say
    // which answer is right, only that both give the same.
    auto agree = [](const char* name, Vec3 origin, Vec3 direction, const Aabb& box, float reach) {
        const shapes::RaySlab slab(origin, direction);
        const RayBoxTest boxes(origin, direction);
        ASSERT_EQ(boxes.Reaches(box, reach), slab.Reaches(box, reach)) << name;
        // The crowd test lets through at least what the item test does.
        if (slab.Reaches(box, reach)) {
            // This test may say yes to a box that is missed, which costs time but no hit. A no for
            // a box that is reached would lose a collider.
            ASSERT_TRUE(boxes.MayReach(box, reach)) << name;
        }
    };
    for (const Case& c : cases) agree(c.name, c.origin, c.direction, c.box, c.reach);

    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    int met = 0;
    for (int i = 0; i < 20000; i++) {
        Vec3 lo{uniform(-5, 5), uniform(-5, 5), uniform(-5, 5)};
        // One box in five is flat in Y.
        Vec3 size{uniform(0, 3), i % 5 == 0 ? 0 : uniform(0, 3), uniform(0, 3)};
        Aabb box{lo, lo + size};
        Vec3 direction{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
        // Zero one or two components: parallel lanes, in every position.
        if (i % 3 == 0) (i % 2 ? direction.x : direction.z) = 0;
        if (i % 7 == 0) direction.y = 0;
        // Zeroing components can leave nothing of the direction, and a vector of no length cannot
        // be normalized.
        if (direction.SqrLength() < 1e-6f) direction = {0, 0, 1};
        direction = direction.Normalized();
        // Now and then on a face of the box, or inside it.
        Vec3 origin{uniform(-8, 8), i % 4 == 0 ? box.max.y : uniform(-8, 8), uniform(-8, 8)};
        // The exact middle of the box, so that rays also start inside.
        if (i % 11 == 0) origin = lo + size * 0.5f;
        float reach = i % 3 == 0 ? INF : uniform(0, 12);
        agree("random", origin, direction, box, reach);
        // Adds the yes or no as 1 or 0, to show below that neither answer was rare.
        met += shapes::RaySlab(origin, direction).Reaches(box, reach);
    }
    EXPECT_GT(met, 1000);  // both outcomes are drawn often
    EXPECT_LT(met, 18000);
}

TEST_F(PhysicsTest, MovedCollidersAreFoundAtTheirNewPlace) {
    auto& walker = Sphere("walker", {0, 0, 0});
    // This query makes the grid record the walker at the origin, so the checks after the move show
    // that the record is brought up to date.
    EXPECT_EQ(HitName({0, 0, -5}, {0, 0, 1}), "walker");
    walker.Owner().GetTransform().SetPosition({0, 0, 20});
    StepFrames(1);
    EXPECT_TRUE(Overlap({0, 0, 0}, 1).empty());
    EXPECT_EQ(Overlap({0, 0, 20}, 1), std::vector<std::string>{"walker"});

    walker.Owner().GetTransform().SetPosition({0, 0, 40});
    // Brings the poses up to date without running a frame, for code that moves something and has
    // to query it straight away.
    physics->SyncTransforms();
    EXPECT_EQ(Overlap({0, 0, 40}, 1), std::vector<std::string>{"walker"});
    EXPECT_EQ(HitName({0, 0, -5}, {0, 0, 1}), "walker");
}

TEST_F(PhysicsTest, HostileInputNeverCrashes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Sphere("good", {0, 0, 0});
    Sphere("lost", {nan, 0, 0});
    Sphere("flat", {0, 0, 0}).Owner().GetTransform().SetLocalScale({0, 0, 0});
    // Neither the direction 7 nor the layer 99 exists; both have to be tolerated by the queries
    // below.
    Capsule("odd axis", {0, 0, 3}, 0.5f, 4, 7).Owner().layer = 99;
    // Drops what was logged so far, so the warning asked for at the end must come from the queries
    // in between.
    Log::Clear();

    // "flat" is at the same spot but has no scale, and "lost" has no usable position; neither may
    // turn up or keep "good" from being found.
    EXPECT_EQ(Overlap({0, 0, 0}, 0.1f), std::vector<std::string>{"good"});
    EXPECT_EQ(Overlap({0, 1.9f, 3}, 0.1f), std::vector<std::string>{"odd axis"});  // read as upright
    // The full mask found this collider on its odd layer just above, but the layer must not be
    // mistaken for Enemy.
    EXPECT_TRUE(Overlap({0, 1.9f, 3}, 0.1f, LayerMask::GetMask("Enemy")).empty());
    EXPECT_TRUE(Overlap({nan, 0, 0}, 1).empty());
    EXPECT_TRUE(Overlap({0, 0, 0}, -1).empty());
    EXPECT_TRUE(Overlap({0, 0, 0}, nan).empty());
    EXPECT_FALSE(Cast({0, 0, -5}, {0, 0, 0}));
    EXPECT_FALSE(Cast({0, 0, -5}, {0, 0, 1}, nan));
    EXPECT_FALSE(Cast({0, 0, -5}, {0, 0, 1}, -1));
    EXPECT_FALSE(Cast({nan, 0, -5}, {0, 0, 1}));
    // Goes past the Cast helper, which would normalize the direction. The distance has to be 4.5
    // world units and not 1.5 lengths of the vector given.
    auto longHit = physics->Raycast({{0, 0, -5}, {0, 0, 3}}, INF);  // not unit length: taken as its direction
    ASSERT_TRUE(longHit);
    EXPECT_NEAR(longHit->distance, 4.5f, 1e-5f);
    bool warned = false;
    for (const LogLine& line : Log::TakeSince()) warned |= line.level == LogLevel::WARNING;
    EXPECT_TRUE(warned);
}

// ---------------------------------------------------------------- the index kept up to date

// A row of small spheres one unit apart along X and a long thin box, queried once
// so that the grid exists; each case then changes the scene under it.
class IndexScene {
public:
    // What follows the change before the probes: nothing, so the index has only its own notice of
    // it; a sync of the poses; or a whole frame.
    enum class Then { NOTHING, SYNC, FRAME };

    IndexScene() {
        world.AddSystem(engine::World::SystemSlot::PHYSICS, std::make_shared<Physics>(world));
        physics = world.System<Physics>();
        // With a radius of 0.3 the spheres leave gaps of 0.4, so a small probe at a whole number
        // finds exactly one.
        for (int i = 0; i < ROW; i++) Add("s" + std::to_string(i), {static_cast<float>(i), 0, 0});
        auto box = world.CreateObject("box");
        box->GetTransform().SetPosition({20, 0, 5});
        box->AddComponent<BoxCollider>()->size = {4, 0.2f, 0.2f};
        // The query itself is the point, since it makes the index exist before a case changes the
        // scene. EXPECT is used because ASSERT returns a value and cannot stand in a constructor.
        EXPECT_EQ(physics->OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
    }
    GameObject& Add(const std::string& name, Vec3 at, float radius = 0.3f) {
        auto o = world.CreateObject(name);
        o->GetTransform().SetPosition(at);
        o->AddComponent<SphereCollider>()->radius = radius;
        return *o;
    }
    // Dereferences the result unchecked, so the name must belong to an object that exists.
    GameObject& Named(const std::string& name) { return *world.FindObjectByName(name); }
    Collider& ColliderOf(const std::string& name) { return *Named(name).GetComponent<Collider>(); }
    void Apply(Then then) {
        if (then == Then::SYNC) physics->SyncTransforms();
        if (then == Then::FRAME) world.Step(FRAME);
    }
    // Names found, after checking that the grid and the plain scan agree.
    std::vector<std::string> Overlap(Vec3 center, float radius) {
        auto grid = physics->OverlapSphere(center, radius);
        EXPECT_EQ(grid, physics->OverlapSphereScan(center, radius));
        std::vector<std::string> names;
        for (Collider* c : grid) names.push_back(c->Owner().name);
        return names;
    }
    // Grid and scan agree all over the scene, for spheres and rays alike.
    void CompareWithScan(std::mt19937& rng) {
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        for (int q = 0; q < 60; q++) {
            // The box of centres takes in the whole row, the long box at z = 5 and the place near
            // z = 10 where one case puts a sphere.
            Vec3 center{uniform(-5, 45), uniform(-2, 2), uniform(-5, 12)};
            float radius = uniform(0, 6);
            ASSERT_EQ(physics->OverlapSphere(center, radius), physics->OverlapSphereScan(center, radius)) << q;
            Ray ray{center, Vec3{uniform(-1, 1), uniform(-0.2f, 0.2f), uniform(-1, 1)}.Normalized()};
            auto hit = physics->Raycast(ray, 60), scan = physics->RaycastScan(ray, 60);
            ASSERT_EQ(hit.has_value(), scan.has_value()) << q;
            if (hit) {
                EXPECT_EQ(hit->collider, scan->collider) << q;
            }
        }
    }

    static constexpr int ROW = 40;
    PrefsTestFolder folder;
    World world{OptionsAt(folder.Path())};
    Physics* physics = nullptr;
};

struct IndexCase {
    std::string name;
    std::function<void(IndexScene&)> change;
    IndexScene::Then then;
    Vec3 probe;
    // Used for both probes.
    float radius;
    std::vector<std::string> found;  // in creation order
    // Looks at the place the collider has left, or at a neighbour that the change must not have
    // disturbed.
    Vec3 secondProbe;
    std::vector<std::string> secondFound;
};

std::vector<IndexCase> IndexCases() {
    using Then = IndexScene::Then;
    // Copies the name and the target into the closure, which runs only when the test gets to its
    // row.
    auto move = [](std::string name, Vec3 to) {
        return [name, to](IndexScene& s) { s.Named(name).GetTransform().SetPosition(to); };
    };
    return {
        {"steps across cell boundaries, a frame each",
         [](IndexScene& s) {
             // 30 moves of 0.1 with a query after each, so that a crossing into another cell is
             // checked at the moment it happens and not just at the end.
             for (int k = 1; k <= 30; k++) {
                 s.Named("s5").GetTransform().SetPosition({5, 0, 0.1f * static_cast<float>(k)});
                 s.Apply(Then::FRAME);
                 EXPECT_EQ(s.Overlap({5, 0, 0.1f * static_cast<float>(k)}, 0.05f), std::vector<std::string>{"s5"});
             }
         },
         Then::NOTHING,
         {5, 0, 3},
         0.1f,
         {"s5"},
         {5, 0, 0},
         {}},
        {"moved without a frame: the old snapshot holds",
         move("s5", {5, 0, 3}),
         Then::NOTHING,
         {5, 0, 0},
         0.1f,
         {"s5"},
         {5, 0, 3},
         {}},
        {"moved and synced", move("s5", {5, 0, 3}), Then::SYNC, {5, 0, 3}, 0.1f, {"s5"}, {5, 0, 0}, {}},
        {"moved far outside every cell",
         move("s5", {500, 0, 0}),
         Then::FRAME,
         {500, 0, 0},
         0.1f,
         {"s5"},
         {5, 0, 0},
         {}},
        {"switched off mid-frame",
         [](IndexScene& s) { s.ColliderOf("s5").SetEnabled(false); },
         Then::NOTHING,
         {5, 0, 0},
         0.1f,
         {},
         {5.8f, 0, 0},
         {"s6"}},
        {"switched off and on keeps its place in the order",
         [](IndexScene& s) {
             // Off for a whole frame, so the index has the chance to forget the sphere. It must
             // still return between s4 and s6, because its place comes from its creation.
             s.ColliderOf("s5").SetEnabled(false);
             s.Apply(Then::FRAME);
             s.ColliderOf("s5").SetEnabled(true);
         },
         Then::NOTHING,
         {5.5f, 0, 0},
         0.8f,
         {"s5", "s6"},
         {4.5f, 0, 0},
         {"s4", "s5"}},
        {"object hidden",
         [](IndexScene& s) { s.Named("s5").SetActive(false); },
         Then::NOTHING,
         {5, 0, 0},
         0.1f,
         {},
         {4.2f, 0, 0},
         {"s4"}},
        {"destroyed",
         [](IndexScene& s) { s.world.Destroy(s.Named("s5")); },
         Then::FRAME,
         {5, 0, 0},
         0.1f,
         {},
         {5.8f, 0, 0},
         {"s6"}},
        {"put under a moved, scaled parent",
         [](IndexScene& s) {
             auto parent = s.world.CreateObject("parent");
             parent->GetTransform().SetPosition({0, 0, 10});
             parent->GetTransform().SetLocalScale({2, 2, 2});
             // The radius doubles to 0.6 as well. The probe half a unit from the centre finds the
             // sphere only because of that, as 0.3 + 0.05 would not reach.
             s.Named("s5").GetTransform().SetParent(parent.get(), false);  // local (5, 0, 0): world (10, 0, 10)
         },
         Then::FRAME,
         {10, 0, 10.5f},
         0.05f,
         {"s5"},
         {5, 0, 0},
         {}},
        {"hidden parent takes its child along",
         [](IndexScene& s) {
             auto parent = s.world.CreateObject("parent");
             // The parent is at the origin and unscaled, so the sphere keeps its place, and only
             // the parent being hidden can take it out of the answer.
             s.Named("s5").GetTransform().SetParent(parent.get());
             parent->SetActive(false);
         },
         Then::NOTHING,
         {5, 0, 0},
         0.1f,
         {},
         {6, 0, 0},
         {"s6"}},
        {"scaled up",
         [](IndexScene& s) {
             // The radius becomes 0.3 * 4 = 1.2. The probe of 0.05 therefore touches at 1.1 and
             // misses at 1.3.
             s.Named("s5").GetTransform().SetLocalScale({4, 4, 4});
         },
         Then::FRAME,
         {5, 0, 1.1f},
         0.05f,
         {"s5"},
         {5, 0, 1.3f},
         {}},
        {"turned",
         [](IndexScene& s) {
             // The long side of 4 now runs along Z, from 3 to 7 at x = 20, so z = 6.9 is inside
             // and the old end at x = 21.9 is empty.
             s.Named("box").GetTransform().SetEulerAngles({0, 90, 0});
         },
         Then::FRAME,
         {20, 0, 6.9f},
         0.05f,
         {"box"},
         {21.9f, 0, 5},
         {}},
        {"radius changed in place",
         [](IndexScene& s) { static_cast<SphereCollider&>(s.ColliderOf("s5")).radius = 2; },
         Then::FRAME,
         {5, 0, 1.9f},
         0.05f,
         {"s5"},
         {5, 0, 2.1f},
         {}},
        {"added mid-frame",
         [](IndexScene& s) {
             // No frame follows: a collider made after the index was built must be in the very
             // next query.
             s.Add("new", {5, 0, 3});
         },
         Then::NOTHING,
         {5, 0, 3},
         0.1f,
         {"new"},
         {5, 0, 0},
         {"s5"}},
        {"added, then switched off before any query",
         [](IndexScene& s) {
             // The collider comes and goes before the index has answered anything about it, so a
             // note of its arrival must not bring it back.
             s.Add("new", {5, 0, 3}).GetComponent<Collider>()->SetEnabled(false);
         },
         Then::NOTHING,
         {5, 0, 3},
         0.1f,
         {},
         {5, 0, 0},
         {"s5"}},
        {"most switched off, then an old one back",
         [](IndexScene& s) {
             // 30 of the 41 colliders go at once, so that most of the index is out of use when the
             // next frame comes.
             for (int i = 0; i < 30; i++) s.ColliderOf("s" + std::to_string(i)).SetEnabled(false);
             s.Apply(Then::FRAME);  // the entries of switched-off colliders are dropped
             s.ColliderOf("s3").SetEnabled(true);
         },
         Then::NOTHING,
         {3, 0, 0},
         0.1f,
         {"s3"},
         {35, 0, 0},
         {"s35"}},
    };
}

TEST(ColliderIndexTest, FollowsEveryChangeTheWayAFreshIndexWould) {
    // Shared by all the cases, so each one is compared on different queries.
    std::mt19937 rng(77);
    for (const IndexCase& c : IndexCases()) {
        SCOPED_TRACE(c.name);
        IndexScene scene;
        // Shows that the index was right before the change, so a later difference can be put down
        // to the change.
        scene.CompareWithScan(rng);
        c.change(scene);
        scene.Apply(c.then);
        EXPECT_EQ(scene.Overlap(c.probe, c.radius), c.found);
        EXPECT_EQ(scene.Overlap(c.secondProbe, c.radius), c.secondFound);
        scene.CompareWithScan(rng);
        // One more frame and comparison, in case the change left something behind that only the
        // next update would stumble over.
        scene.Apply(IndexScene::Then::FRAME);
        scene.CompareWithScan(rng);
    }
}

TEST(ColliderIndexTest, OverlapsKeepCreationOrderThroughSwitchesAndDrops) {
    IndexScene scene;
    for (int i = 0; i < 30; i++) scene.ColliderOf("s" + std::to_string(i)).SetEnabled(false);
    scene.Apply(IndexScene::Then::FRAME);
    scene.ColliderOf("s3").SetEnabled(true);
    scene.Add("late", {3, 0, 1});
    // A reach of 28 plus the radius 0.3 takes in s31, which is 28 away, but not s32 at 29. The
    // returned s3 leads the list although it was switched on last, and "late" closes it although
    // it is among the nearest.
    EXPECT_EQ(scene.Overlap({3, 0, 0}, 28), (std::vector<std::string>{"s3", "s30", "s31", "box", "late"}));
    scene.ColliderOf("s31").SetEnabled(false);
    scene.ColliderOf("s30").SetEnabled(false);
    // Off and on again with no query between the two, so both changes reach the index together;
    // s31 stays off.
    scene.ColliderOf("s30").SetEnabled(true);
    EXPECT_EQ(scene.Overlap({3, 0, 0}, 28), (std::vector<std::string>{"s3", "s30", "box", "late"}));
}

// ---------------------------------------------------------------- trigger contacts

class TriggerTest : public PhysicsTest {
protected:
    TriggerTest() {
        // The faces of the zone are 1 from the origin. The walker, with its radius of 0.5, starts
        // well clear at x = 5.
        zone = &Box("zone", {0, 0, 0}, {2, 2, 2});
        zone->isTrigger = true;
        zoneLog = zone->Owner().AddComponent<ContactLog>().get();
        walker = &Sphere("walker", {5, 0, 0});
        walkerLog = walker->Owner().AddComponent<ContactLog>().get();
    }
    void Place(Collider& c, Vec3 at) { c.Owner().GetTransform().SetPosition(at); }

    BoxCollider* zone;
    SphereCollider* walker;
    ContactLog* zoneLog;
    ContactLog* walkerLog;
};

TEST_F(TriggerTest, EnterFiresOncePerBeginningOfOverlapOnBothSides) {
    // A second listener on the same object, switched off: it must hear nothing in any of the rows.
    auto* deaf = zone->Owner().AddComponent<ContactLog>().get();
    deaf->SetEnabled(false);
    struct Case {
        bool zoneTrigger, walkerTrigger, fires;
    };
    const Case cases[] = {{true, false, true}, {false, true, true}, {true, true, true}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zone trigger " << c.zoneTrigger << ", walker trigger " << c.walkerTrigger);
        zone->isTrigger = c.zoneTrigger;
        walker->isTrigger = c.walkerTrigger;
        zoneLog->entered.clear();
        walkerLog->entered.clear();
        Place(*walker, {5, 0, 0});
        // Three frames are 0.05 s and hold at least two physics steps, enough for the overlap of
        // the row before to end. Without that the next approach would not count as a beginning.
        StepFrames(3);
        EXPECT_TRUE(zoneLog->entered.empty());

        Place(*walker, {1.5f, 0, 0});  // touching the zone's face
        // 0.1 s holds about five steps of 0.02 s, yet the contact may be reported once.
        StepFrames(6);                 // several physics steps while overlapping
        auto once = c.fires ? std::vector<std::string>{"walker"} : std::vector<std::string>{};
        EXPECT_EQ(zoneLog->entered, once);
        EXPECT_EQ(walkerLog->entered.size(), once.size());

        // 1.6 - 0.5 leaves a gap of 0.1 to the face, which ends the contact. The return to the
        // centre then begins a second one. Two frames, 0.033 s, are enough for a step each time.
        Place(*walker, {1.6f, 0, 0});
        StepFrames(2);
        Place(*walker, {0, 0, 0});
        StepFrames(2);
        EXPECT_EQ(zoneLog->entered.size(), 2 * once.size());
        auto twice = c.fires ? std::vector<std::string>{"zone", "zone"} : std::vector<std::string>{};
        EXPECT_EQ(walkerLog->entered, twice);
    }
    EXPECT_TRUE(deaf->entered.empty());
}

TEST_F(TriggerTest, NoContactsWhileTimeStands) {
    world.GetTime().timeScale = 0;
    Place(*walker, {0, 0, 0});
    // Frames go by but hold no physics steps at this scale, so the overlap goes unnoticed until
    // time runs again.
    StepFrames(30);
    EXPECT_TRUE(zoneLog->entered.empty());
    world.GetTime().timeScale = 1;
    StepFrames(2);
    EXPECT_EQ(zoneLog->entered, std::vector<std::string>{"walker"});
}

TEST_F(TriggerTest, SwitchedOffCollidersMakeNoContact) {
    walker->SetEnabled(false);
    Place(*walker, {0, 0, 0});
    StepFrames(3);
    EXPECT_TRUE(zoneLog->entered.empty());
    walker->SetEnabled(true);  // switched on inside the zone: that begins the overlap
    StepFrames(2);
    EXPECT_EQ(zoneLog->entered, std::vector<std::string>{"walker"});

    // A trigger and a collider on the same object are one thing, not a contact.
    auto& body = Sphere("body", {20, 0, 0});
    auto* bodyLog = body.Owner().AddComponent<ContactLog>().get();
    // Reaches all round the body's own sphere, so the two overlap from the start.
    auto* reach = body.Owner().AddComponent<SphereCollider>().get();
    reach->radius = 3;
    reach->isTrigger = true;
    StepFrames(3);
    EXPECT_TRUE(bodyLog->entered.empty());
}

TEST_F(TriggerTest, ObjectsDestroyedMidContactOrInsideTheCallback) {
    Place(*walker, {0, 0, 0});
    StepFrames(2);
    // The walker goes while its contact with the zone is still open. The log must neither repeat
    // it nor gain another entry from it.
    world.Destroy(walker->Owner());
    StepFrames(3);
    EXPECT_EQ(zoneLog->entered, std::vector<std::string>{"walker"});

    zone->Owner().AddComponent<KillZone>();
    Sphere("first", {0.5f, 0, 0});
    Sphere("second", {-0.5f, 0, 0});
    // Time for at least two steps: the two spheres enter in one, and their debris in a later one.
    // The debris is destroyed without leaving more, so the list ends at five names.
    StepFrames(3);
    // Both entered in one step; each was destroyed and left debris that then entered too.
    EXPECT_EQ(zoneLog->entered, (std::vector<std::string>{"walker", "first", "second", "debris", "debris"}));
    EXPECT_EQ(world.FindObjectByName("first"), nullptr);
    EXPECT_EQ(world.FindObjectByName("second"), nullptr);
}

struct PairCase {
    std::string name;
    std::function<void(GameObject&)> trigger;  // at the origin
    std::function<void(GameObject&)> other;    // placed by its own setup
    bool touches;
};

// Makes a builder that sets the pose itself before it adds the collider, so both shapes of a pair
// can be placed freely. Pose and setup are captured by value, because the builder outlives the
// call that makes it.
template <class C>
std::function<void(GameObject&)> Placed(Vec3 at, Vec3 euler, std::function<void(C&)> setup) {
    return [=](GameObject& o) {
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetEulerAngles(euler);
        setup(*o.AddComponent<C>());
    };
}

std::vector<PairCase> PairCases() {
    auto cube = [](BoxCollider& c) { c.size = {2, 2, 2}; };
    // The core reaches 1.5 above and below the centre and the tips 2, so a ball of radius 1
    // touches a tip from 3 away.
    auto upright = [](CapsuleCollider& c) {
        c.radius = 0.5f;
        c.height = 4;
        c.direction = 1;
    };
    auto lying = [](CapsuleCollider& c) {
        c.radius = 0.5f;
        c.height = 4;
        c.direction = 0;
    };
    auto ball = [](SphereCollider& c) { c.radius = 1; };
    // Each touching row has a near twin that is just apart. An edge of a turned cube reaches sqrt
    // 2, so with a face at 1 the limit is 2.414. Two crossed edges meet at 2 * sqrt 2 = 2.828, and
    // there no face normal separates the boxes, only the direction at right angles to both edges.
    // A capsule at (1.35, 1.35) is 0.35 * sqrt 2 = 0.495 from the box edge, inside its radius of
    // 0.5; at 1.37 it is 0.523 away.
    return {
        {"box touching box", Placed<BoxCollider>({}, {}, cube), Placed<BoxCollider>({2, 0, 0}, {}, cube), true},
        {"box apart from box", Placed<BoxCollider>({}, {}, cube), Placed<BoxCollider>({2.02f, 0, 0}, {}, cube), false},
        {"turned box edge into box", Placed<BoxCollider>({}, {0, 45, 0}, cube),
         Placed<BoxCollider>({2.4f, 0, 0}, {}, cube), true},
        {"turned box edge short of box", Placed<BoxCollider>({}, {0, 45, 0}, cube),
         Placed<BoxCollider>({2.43f, 0, 0}, {}, cube), false},
        {"box edge onto a turned box's face", Placed<BoxCollider>({}, {0, 45, 0}, cube),
         Placed<BoxCollider>({0, 2.4f, 0}, {45, 0, 0}, cube), true},
        {"box edge short of a turned box's face", Placed<BoxCollider>({}, {0, 45, 0}, cube),
         Placed<BoxCollider>({0, 2.43f, 0}, {45, 0, 0}, cube), false},
        {"crossed box edges touching", Placed<BoxCollider>({}, {45, 0, 0}, cube),
         Placed<BoxCollider>({0, 2.8f, 0}, {0, 0, 45}, cube), true},
        {"crossed box edges apart", Placed<BoxCollider>({}, {45, 0, 0}, cube),
         Placed<BoxCollider>({0, 2.85f, 0}, {0, 0, 45}, cube), false},
        {"box touching capsule side", Placed<BoxCollider>({}, {}, cube),
         Placed<CapsuleCollider>({1.5f, 0, 0}, {}, upright), true},
        {"box apart from capsule side", Placed<BoxCollider>({}, {}, cube),
         Placed<CapsuleCollider>({1.52f, 0, 0}, {}, upright), false},
        {"box touching capsule tip", Placed<BoxCollider>({}, {}, cube), Placed<CapsuleCollider>({3, 0, 0}, {}, lying),
         true},
        {"box apart from capsule tip", Placed<BoxCollider>({}, {}, cube),
         Placed<CapsuleCollider>({3.03f, 0, 0}, {}, lying), false},
        {"capsule across a box edge", Placed<BoxCollider>({}, {}, cube),
         Placed<CapsuleCollider>({1.35f, 1.35f, 0}, {0, 0, 45}, upright), true},
        {"capsule across a box edge, apart", Placed<BoxCollider>({}, {}, cube),
         Placed<CapsuleCollider>({1.37f, 1.37f, 0}, {0, 0, 45}, upright), false},
        {"capsule along a box edge, apart", Placed<BoxCollider>({}, {}, cube),
         Placed<CapsuleCollider>({1.37f, 0, 1.37f}, {}, upright), false},
        {"parallel capsules touching", Placed<CapsuleCollider>({}, {}, upright),
         Placed<CapsuleCollider>({1, 0, 0}, {}, upright), true},
        {"parallel capsules apart", Placed<CapsuleCollider>({}, {}, upright),
         Placed<CapsuleCollider>({1.02f, 0, 0}, {}, upright), false},
        {"crossed capsules touching", Placed<CapsuleCollider>({}, {}, lying),
         Placed<CapsuleCollider>({0, 1, 0}, {90, 0, 0}, upright), true},
        {"crossed capsules apart", Placed<CapsuleCollider>({}, {}, lying),
         Placed<CapsuleCollider>({0, 1.02f, 0}, {90, 0, 0}, upright), false},
        {"sphere touching turned box", Placed<SphereCollider>({}, {}, ball),
         Placed<BoxCollider>({2.4f, 0, 0}, {0, 45, 0}, cube), true},
        {"sphere touching capsule", Placed<SphereCollider>({}, {}, ball),
         Placed<CapsuleCollider>({0, 3, 0}, {}, upright), true},
        {"sphere apart from capsule", Placed<SphereCollider>({}, {}, ball),
         Placed<CapsuleCollider>({0, 3.05f, 0}, {}, upright), false},
    };
}

TEST_F(PhysicsTest, TriggerContactsAreExactForEveryShapePair) {
    for (const PairCase& c : PairCases()) {
        SCOPED_TRACE(c.name);
        PrefsTestFolder caseFolder;
        World caseWorld(OptionsAt(caseFolder.Path()));
        caseWorld.AddSystem(engine::World::SystemSlot::PHYSICS, std::make_shared<Physics>(caseWorld));
        auto trigger = caseWorld.CreateObject("trigger");
        c.trigger(*trigger);
        trigger->GetComponent<Collider>()->isTrigger = true;
        auto* log = trigger->AddComponent<ContactLog>().get();
        c.other(*caseWorld.CreateObject("other"));
        // One frame of 0.033 s holds exactly one step of 0.02 s, so a touching pair is reported
        // once and the size of the log is the answer.
        caseWorld.Step(FRAME * 2);
        EXPECT_EQ(log->entered.size(), c.touches ? 1u : 0u);
    }
}

// ---------------------------------------------------------------- pointer and camera

class PointerTest : public PhysicsTest {
protected:
    PointerTest() {
        auto eye = Object("camera", {0, 0, -10});
        eye->AddComponent<Camera>()->fieldOfView = 60;
        // Both boxes and the two panes before them write to one log, so the order of events
        // between objects can be checked too.
        for (auto [name, x] : {std::pair{"left", -2.0f}, std::pair{"right", 2.0f}}) {
            Box(name, {x, 0, 0}, {2, 2, 2}).Owner().AddComponent<PointerLog>()->sink = &log;
        }
        // Neither a trigger nor the "Ignore Raycast" layer stops the pointer.
        auto& glass = Box("glass", {-2, 0, -5}, {4, 4, 0.1f});
        glass.isTrigger = true;
        // Listens as well, so if the pointer stopped at the pane the log would name it.
        glass.Owner().AddComponent<PointerLog>()->sink = &log;
        auto& veil = Box("veil", {2, 0, -5}, {4, 4, 0.1f});
        veil.Owner().layer = LayerMask::NameToLayer("Ignore Raycast");
        veil.Owner().AddComponent<PointerLog>()->sink = &log;
    }
    // Where a point on the plane z = 0 shows on the 1080 x 1920 screen.
    static Vec2 ScreenOf(float x) {
        // A point x on the plane is x / 10 to the side per unit of depth, as the camera is 10
        // away. Divided by the half width of the view, 0.577 * 0.5625 = 0.325, this runs from -1
        // to 1 over the screen. For x = 2 it gives 0.616, so the pixel is 1.616 * 540 = 873, and x
        // = 0 gives the middle, 540.
        float tanHalf = std::tan(30 * DEG2RAD);
        float aspect = 1080.0f / 1920.0f;
        return {(x / 10 / (tanHalf * aspect) + 1) * 540, 960};
    }
    std::vector<std::string> log;
};

TEST_F(PointerTest, EnterExitDownUpFollowThePointer) {
    using E = Input::PointerEvent;
    struct Case {
        E event;
        Vec2 at;
        std::vector<std::string> heard;
    };
    const Vec2 left = ScreenOf(-2), right = ScreenOf(2), gap = ScreenOf(0);
    // The rows are one continuous story: hover and pressed object carry over from each to the
    // next, so rows cannot be reordered or left out.
    const Case cases[] = {
        {E::MOVE, left, {"left:enter"}},
        {E::MOVE, right, {"left:exit", "right:enter"}},
        {E::MOVE, right, {}},
        {E::DOWN, right, {"right:down"}},
        {E::MOVE, gap, {"right:exit"}},
        {E::UP, gap, {"right:up"}},  // the pressed object hears the release wherever it happens
        {E::DOWN, gap, {}},
        {E::UP, gap, {}},
        {E::DOWN, left, {"left:enter", "left:down"}},
        {E::UP, left, {"left:up"}},
    };
    StepFrames(2);
    EXPECT_TRUE(log.empty());  // no pointer yet: nothing is hovered
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++);
        log.clear();
        // Queued only; the callbacks come during the next frame.
        world.GetInput().QueuePointer(c.event, c.at);
        StepFrames(1);
        // The order within a frame counts as well: the old object's exit comes before the new
        // one's enter, and enter comes before down.
        EXPECT_EQ(log, c.heard);
    }
}

TEST_F(PointerTest, DestroyedTargetsAreForgotten) {
    world.GetInput().QueuePointer(Input::PointerEvent::DOWN, ScreenOf(-2));
    StepFrames(1);
    world.Destroy(*world.FindObjectByName("left"));
    StepFrames(1);
    // Whatever was heard up to the destruction is not judged here, only what the release brings.
    log.clear();
    world.GetInput().QueuePointer(Input::PointerEvent::UP, ScreenOf(2));
    StepFrames(1);
    // The pressed box is gone, so nobody hears the release. The right box is merely entered: it
    // gets no "up", as it was not the one pressed.
    EXPECT_EQ(log, std::vector<std::string>{"right:enter"});
}

TEST_F(PhysicsTest, ScreenPointToRayCentreAndCorners) {
    auto eye = Object("eye", {1, 2, 3});
    eye->GetTransform().SetEulerAngles({20, 40, 0});
    auto& camera = *eye->AddComponent<Camera>();
    camera.fieldOfView = 50;
    const Vec2 screen{800, 600};
    Ray centre = Physics::ScreenPointToRay(camera, {400, 300}, screen);
    ExpectNear(centre.origin, {1, 2, 3});
    // The middle of the screen looks straight along the camera, whatever its field of view.
    ExpectNear(centre.direction, eye->GetTransform().Forward());

    // The field of view is the full vertical angle, so half of 50 degrees gives the slope at the
    // top edge, 0.466. The width follows from the aspect, 0.466 * 1.333 = 0.622.
    const float tanHalf = std::tan(25 * DEG2RAD), aspect = 800.0f / 600.0f;
    struct Corner {
        Vec2 at;
        float sideX, sideY;  // -1 left / bottom, +1 right / top
    };
    // Pixel (0, 0) is the bottom left corner, so y grows upwards.
    const Corner corners[] = {{{0, 0}, -1, -1}, {{800, 0}, 1, -1}, {{0, 600}, -1, 1}, {{800, 600}, 1, 1}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        Ray ray = Physics::ScreenPointToRay(camera, c.at, screen);
        EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
        // Turns the ray back into the camera's own axes, where the sideways and upward slopes can
        // be read off directly.
        Vec3 local = eye->GetTransform().Rotation().Inverse() * ray.direction;
        // The ray must point forward, which also keeps the divisions below from a zero or negative
        // depth.
        ASSERT_GT(local.z, 0);
        EXPECT_NEAR(local.x / local.z, c.sideX * tanHalf * aspect, 1e-4f);
        EXPECT_NEAR(local.y / local.z, c.sideY * tanHalf, 1e-4f);
    }
    // A bad screen size still gives a usable ray: straight ahead.
    ExpectNear(Physics::ScreenPointToRay(camera, {5, 5}, {0, 0}).direction, eye->GetTransform().Forward());
}

}  // namespace
