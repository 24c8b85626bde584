/*
 * Checks that marked scenery can be replaced by one merged mesh without changing the picture, and
 * that the merge is redone only when needed. The central comparison reduces both ways of drawing
 * to sorted lists of triangles in world space, one built mesh by mesh and one read from the merged
 * buffers. Collecting with a StaticScenery lets it keep groups from frame to frame; collecting
 * with null gives the unmerged reference. Groups are created, refreshed and dropped during a
 * collect, so the tests change the world, step it where something was destroyed, and then collect
 * before looking at the counters.
 */
#include "frontend/StaticScenery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "content/stages/StageTemplates.h"
#include "engine/PrefsTestFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "frontend/MeshLibrary.h"
#include "frontend/SceneCollector.h"

using namespace engine;
using frontend::MeshLibrary;
using frontend::SceneCollector;
using frontend::SceneFrame;
using frontend::StaticMesh;
using frontend::StaticScenery;

namespace {

// A triangle as the screen gets it: its corners in world space (rounded, in a
// fixed order, so two lists compare whatever order they were built in) and its colour.
using Triangle = std::array<long, 12>;

// Positions and colours are compared in thousandths, so 0.5 becomes 500. The two paths multiply
// their matrices differently, and exact float comparison would fail on the last digits.
long Round(float v) { return std::lround(v * 1000.0f); }

// Nine numbers hold the corners and three the colour; alpha is left out. Sorting the corners
// discards the winding, so equal keys say nothing about which way a triangle faces, and the merge
// test checks that separately.
Triangle Key(std::array<Vec3, 3> corners, Color c) {
    std::sort(corners.begin(), corners.end(),
              [](Vec3 a, Vec3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
    Triangle t{};
    for (size_t i = 0; i < 3; i++) {
        t[i * 3] = Round(corners[i].x);
        t[i * 3 + 1] = Round(corners[i].y);
        t[i * 3 + 2] = Round(corners[i].z);
    }
    t[9] = Round(c.r);
    t[10] = Round(c.g);
    t[11] = Round(c.b);
    return t;
}

// What drawing each mesh on its own puts on the screen.
std::vector<Triangle> MeshByMesh(const SceneFrame& frame) {
    std::vector<Triangle> out;
    for (size_t index : frame.opaque) {
        const frontend::MeshItem& item = frame.meshes[index];
        // A mesh with a zero scale on one axis has a determinant of zero and covers no volume. It
        // is skipped here because the merged mesh is expected to leave it out too.
        if (std::fabs(item.model.Determinant3()) <= 1e-12f) continue;
        frontend::MeshData data = MeshLibrary::Build(item.mesh);
        for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
            std::array<Vec3, 3> c;
            for (size_t k = 0; k < 3; k++)
                c[k] = item.model.TransformPoint(data.vertices[data.indices[i + k]].position);
            out.push_back(Key(c, item.color));
        }
    }
    // Sorting makes the list independent of the order in which meshes were visited. Duplicates
    // stay, so a triangle merged twice would still be noticed.
    std::sort(out.begin(), out.end());
    return out;
}

Vec3 At(const frontend::StaticVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

// Merged vertices are already in world space, so no model matrix is applied. The colour comes from
// the first corner alone, as all three corners belong to the same part.
std::vector<Triangle> Merged(const StaticMesh& mesh) {
    std::vector<Triangle> out;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto& a = mesh.vertices[mesh.indices[i]];
        out.push_back(Key({At(a), At(mesh.vertices[mesh.indices[i + 1]]), At(mesh.vertices[mesh.indices[i + 2]])},
                          {a.color[0], a.color[1], a.color[2], a.color[3]}));
    }
    std::sort(out.begin(), out.end());
    return out;
}

class StaticSceneryTest : public ::testing::Test {
protected:
    StaticSceneryTest() {
        auto cam = world.CreateObject("Main Camera");
        cam->GetTransform().SetPosition({0, 2, -20});
        cam->AddComponent<Camera>();
    }
    // Placement is relative to the parent, so a part's final position also depends on the turns
    // and scales above it.
    MeshRenderer& Part(GameObject& parent, PRIMITIVE mesh, Vec3 at, Vec3 scale, Vec3 euler, Color color) {
        auto o = world.CreateObject("part", &parent);
        o->GetTransform().SetLocalPosition(at);
        o->GetTransform().SetLocalScale(scale);
        o->GetTransform().SetLocalEulerAngles(euler);
        return *o->AddComponent<MeshRenderer>(mesh, color);
    }
    // Scenery of every kind of part: turned, mirrored, squashed under a parent, open, hidden.
    GameObject& Scenery() {
        auto root = world.CreateObject("Scenery");
        root->GetTransform().SetLocalPosition({3, 1, 2});
        root->GetTransform().SetLocalEulerAngles({0, 30, 0});
        Part(*root, PRIMITIVE::CUBE, {1, 0, 0}, {2, 1, 0.5f}, {10, 20, 30}, {1, 0, 0, 1});
        Part(*root, PRIMITIVE::SPHERE, {-1, 1, 0}, {-1, 1.5f, 1}, {0, 45, 0}, {0, 1, 0, 1});  // mirrored
        auto group = world.CreateObject("group", root.get());
        // The group doubles y. The cylinder below is turned by 90 degrees about x, so its axis
        // lies along z and the doubling hits its cross-section, which becomes 0.5 by 1 in place of
        // a circle.
        group->GetTransform().SetLocalScale({1, 2, 1});
        group->GetTransform().SetLocalEulerAngles({0, 0, 20});
        Part(*group, PRIMITIVE::CYLINDER, {0, 1, 1}, {0.5f, 1, 0.5f}, {90, 0, 0}, {0, 0, 1, 1});
        Part(*group, PRIMITIVE::CAPSULE, {0, -1, 1}, {0.5f, 1, 0.5f}, {}, {1, 1, 0, 1});
        Part(*root, PRIMITIVE::QUAD, {0, 3, 0}, {1, 1, 1}, {}, {1, 0, 1, 1}).emissive = true;
        Part(*root, PRIMITIVE::CUBE, {}, {0, 1, 1}, {}, {1, 1, 1, 1});  // scaled flat
        Part(*root, PRIMITIVE::CUBE, {}, {1, 1, 1}, {}, {1, 1, 1, 0});  // invisible
        Part(*root, PRIMITIVE::CUBE, {}, {1, 1, 1}, {}, {1, 1, 1, 1}).SetEnabled(false);
        return *root;
    }
    // With null nothing is merged and the parts come back as separate meshes.
    SceneFrame Collect(StaticScenery* s) { return SceneCollector::Collect(world, 540, 960, s); }

    PrefsTestFolder folder;
    World world{WorldOptions{folder.Path()}};
    // Shared by the collects of one test, since the cached groups and the merge counter are what
    // the tests observe. Being declared last, it is destroyed before the world.
    StaticScenery statics;
};

TEST_F(StaticSceneryTest, TheMergeDrawsTheTrianglesOfEachMeshOutwardInItsColour) {
    GameObject& root = Scenery();
    // The reference is taken before the mark is added and without the cache, so it holds each
    // drawable part on its own.
    const std::vector<Triangle> expected = MeshByMesh(Collect(nullptr));
    root.AddComponent<StaticBatch>();
    SceneFrame frame = Collect(&statics);
    EXPECT_TRUE(frame.meshes.empty());
    ASSERT_EQ(frame.statics.size(), 1u);
    const StaticMesh& mesh = *frame.statics[0]->mesh;
    EXPECT_EQ(Merged(mesh), expected);
    // Solids face outward, the mirrored sphere too, so culling their back faces hides nothing.
    for (size_t i = 0; i < mesh.solidIndices; i += 3) {
        Vec3 a = At(mesh.vertices[mesh.indices[i]]), b = At(mesh.vertices[mesh.indices[i + 1]]),
             c = At(mesh.vertices[mesh.indices[i + 2]]);
        Vec3 facing = Vec3::Cross(b - a, c - a);
        if (facing.SqrLength() < 1e-12f) continue;  // a pole's sliver
        Vec3 normal;
        // The sum of the three vertex normals points to the outer side, and only its sign against
        // the face is used. The mirrored sphere has a negative determinant, which reverses its
        // winding, so the merge has to turn its triangles back for this to hold.
        for (size_t k = 0; k < 3; k++) {
            const auto& v = mesh.vertices[mesh.indices[i + k]];
            normal += Vec3{v.normal[0], v.normal[1], v.normal[2]};
        }
        ASSERT_GT(Vec3::Dot(facing, normal), 0) << "triangle " << i / 3;
    }
    // The quad, drawn from both sides, comes after the solids, and lights itself.
    const size_t quad = MeshLibrary::Quad().indices.size();
    // Indices from solidIndices onward belong to open surfaces. Their number must equal one
    // quad's, so both sides are not stored as separate triangles.
    ASSERT_EQ(mesh.indices.size() - mesh.solidIndices, quad);
    EXPECT_EQ(mesh.vertices[mesh.indices.back()].emissive, 1.0f);
    // The centre and radius must enclose each vertex, or a visibility test using them could drop
    // scenery that is partly in view.
    for (const auto& v : mesh.vertices) EXPECT_LE((At(v) - mesh.centre).Length(), mesh.radius + 1e-4f);
}

// An unmarked cube shares the world with the merged group, which shows that ordinary meshes keep
// coming through the per-frame list beside it. Three collects must cost a single merge.
TEST_F(StaticSceneryTest, MergedSceneryIsNotCollectedAgainFrameByFrame) {
    Scenery().AddComponent<StaticBatch>();
    auto loose = world.CreateObject("loose");
    loose->AddComponent<MeshRenderer>(PRIMITIVE::CUBE, Color{0.5f, 0.5f, 0.5f, 1});
    for (int frame = 0; frame < 3; frame++) {
        SceneFrame f = Collect(&statics);
        ASSERT_EQ(f.meshes.size(), 1u);  // only what is not marked
        EXPECT_EQ(f.statics.size(), 1u);
    }
    EXPECT_EQ(statics.Merges(), 1u);
    EXPECT_EQ(statics.Count(), 1u);
}

TEST_F(StaticSceneryTest, SceneryThatCannotMergeIsDrawnAsEver) {
    // Each case adds one obstacle to scenery that would otherwise merge. The whole group is then
    // refused, not just the offending part, so the picture stays complete.
    const std::vector<std::pair<std::string, std::function<void(GameObject&)>>> cases = {
        {"a blended mesh",
         [this](GameObject& r) {
             Part(r, PRIMITIVE::CUBE, {}, {1, 1, 1}, {}, {1, 1, 1, 0.5f});
         }},
        {"a line", [](GameObject& r) { r.AddComponent<LineRenderer>(); }},
        {"a label", [this](GameObject& r) { world.CreateObject("label", &r)->AddComponent<Label>()->text = "x"; }},
        {"another layer",
         [this](GameObject& r) {
             Part(r, PRIMITIVE::CUBE, {}, {1, 1, 1}, {}, {1, 1, 1, 1}).Owner().layer = 3;
         }},
    };
    for (const auto& [name, add] : cases) {
        SCOPED_TRACE(name);
        // The loop runs over a copy of the root list, so destroying objects cannot disturb the
        // iteration. On the first pass there is no scenery yet and nothing is destroyed.
        for (const auto& root : std::vector(world.Roots()))
            if (root->name == "Scenery") world.Destroy(*root);
        // The step carries out the queued destruction; without it the previous case's scenery
        // would still be counted.
        world.Step(1.0 / 60);
        GameObject& root = Scenery();
        add(root);
        // The unmerged count is measured for each case because the added part may itself be a
        // mesh.
        const size_t plain = Collect(nullptr).meshes.size();
        root.AddComponent<StaticBatch>();
        SceneFrame frame = Collect(&statics);
        EXPECT_TRUE(frame.statics.empty());
        EXPECT_EQ(frame.meshes.size(), plain);
        const uint64_t merges = statics.Merges();
        Collect(&statics);
        EXPECT_EQ(statics.Merges(), merges);  // refused once, not tried every frame
    }
}

// What the front end keeps on the GPU for a group, telling when it is let go.
struct Held : StaticScenery::Upload {
    // The flag is held by reference and written in the destructor, so the variable has to outlive
    // this object.
    explicit Held(bool& freed) : freed(freed) {}
    ~Held() override { freed = true; }
    bool& freed;
};

TEST_F(StaticSceneryTest, AReloadedStageIsMergedAnewAndTheOldGroupDropped) {
    // The stage is assembled outside the world and serves as a template for Instantiate, so two
    // separate copies with the same content can be placed one after the other.
    auto stage = std::make_shared<GameObject>("Stage");
    auto props = std::make_shared<GameObject>("Props");
    props->GetTransform().SetParent(stage.get());
    props->AddComponent<StaticBatch>();
    auto tree = std::make_shared<GameObject>("Tree");
    tree->GetTransform().SetParent(props.get());
    tree->AddComponent<MeshRenderer>(PRIMITIVE::SPHERE, Color{0, 1, 0, 1});

    auto first = world.Instantiate(*stage);
    SceneFrame frame = Collect(&statics);
    ASSERT_EQ(frame.statics.size(), 1u);
    bool freed = false;
    // The group owns its upload, so the flag turns true only once the group itself has been let
    // go.
    frame.statics[0]->upload = std::make_unique<Held>(freed);

    world.Destroy(*first);
    world.Step(1.0 / 60);
    auto second = world.Instantiate(*stage);
    // The new copy is moved so that the merged centre tells the two apart: the tree sits at the
    // stage's origin, which makes the expected z the stage's own -5.
    second->GetTransform().SetLocalPosition({0, 0, -5});
    frame = Collect(&statics);
    EXPECT_TRUE(freed);
    // The count stays at one because the old group leaves as the new one arrives, while the merge
    // counter keeps adding up: one for each copy.
    EXPECT_EQ(statics.Count(), 1u);
    EXPECT_EQ(statics.Merges(), 2u);
    ASSERT_EQ(frame.statics.size(), 1u);
    EXPECT_NEAR(frame.statics[0]->mesh->centre.z, -5, 1e-4f);

    // Moved as a whole, it is merged where it now stands.
    second->GetTransform().SetLocalPosition({0, 0, 7});
    frame = Collect(&statics);
    EXPECT_EQ(statics.Merges(), 3u);
    EXPECT_NEAR(frame.statics[0]->mesh->centre.z, 7, 1e-4f);

    world.Destroy(*second);
    world.Step(1.0 / 60);
    // A collect is needed after the destruction as well, since that is when groups whose scenery
    // is gone are dropped.
    frame = Collect(&statics);
    EXPECT_TRUE(frame.statics.empty());
    EXPECT_EQ(statics.Count(), 0u);
}

// Every stage's marked scenery really merges: something that cannot (a label, a
// blended part) would quietly put it back on the per-frame path.
TEST(StaticStageTest, EveryStageMergesItsMarkedScenery) {
    for (int number = 1; number <= 4; number++) {
        SCOPED_TRACE(number);
        // The stage is built as a bare object tree, and Merge works on it directly, so neither a
        // world nor a camera is needed here.
        auto stage = content::StageTemplates::Build(number);
        ASSERT_NE(stage, nullptr);
        const auto marks = stage->GetComponentsInChildren<StaticBatch>(true);
        ASSERT_EQ(marks.size(), 2u);  // props and finish line
        bool props = false;
        for (const StaticBatch* mark : marks) {
            SCOPED_TRACE(mark->Owner().name);
            auto mesh = StaticScenery::Merge(mark->Owner(), {});
            // An empty result is how Merge refuses scenery. The check on the indices then rules
            // out a merge that succeeds with nothing in it.
            ASSERT_TRUE(mesh.has_value());
            EXPECT_FALSE(mesh->indices.empty());
            props = props || mark->Owner().name == "Props";
        }
        // The number of marks alone would not show that the props are among them, so the name is
        // gathered over the loop and checked once for each stage.
        EXPECT_TRUE(props);
    }
}

}  // namespace
