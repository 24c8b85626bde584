/*
 * Builds small scenes in a real world and checks the flat frame description that SceneCollector
 * derives from them. The collector picks a camera, filters objects by activity, visibility and
 * layer, and stores meshes in one list; the opaque and blended lists refer into it by index.
 * Blended entries carry a kind as well, since lines are sorted together with meshes. The order of
 * the blended list is the drawing order, so several tests assert positions and not just contents.
 * A frame is a snapshot, so a test has to collect again after changing the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frontend/SceneCollector.h"

using namespace engine;
using frontend::BlendedItem;
using frontend::SceneCollector;
using frontend::SceneFrame;

namespace {

// The preferences folder is declared before the world because the world's options take its path
// during construction. Members are destroyed in reverse, so the folder also outlasts the world.
class SceneCollectorTest : public ::testing::Test {
protected:
    // The camera stands at z = -10, so in these tests a larger z is farther away and distances can
    // be read straight from the positions.
    SceneCollectorTest() {
        auto cam = world.CreateObject("Main Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    // The position is local, so with a parent it is relative to that parent. The returned
    // reference stays usable after the local handle goes, because the world keeps the object.
    MeshRenderer& AddMesh(const std::string& name, Vec3 at, Color color, GameObject* parent = nullptr) {
        auto o = world.CreateObject(name, parent);
        o->GetTransform().SetLocalPosition(at);
        return *o->AddComponent<MeshRenderer>(PRIMITIVE::CUBE, color);
    }
    SceneFrame Collect() { return SceneCollector::Collect(world, 540, 960); }

    PrefsTestFolder folder;
    World world{WorldOptions{folder.Path()}};
};

// Each object but the first is left out for a different reason: its own inactive flag, a disabled
// renderer, an inactive parent, and an alpha of zero. The last must not land in the blended list
// either, although its alpha is below one.
TEST_F(SceneCollectorTest, DrawsOnlyWhatIsActiveAndEnabled) {
    AddMesh("shown", {}, {1, 0, 0, 1});
    AddMesh("hidden", {}, {0, 1, 0, 1}).Owner().SetActive(false);
    AddMesh("disabled", {}, {0, 0, 1, 1}).SetEnabled(false);
    auto parent = world.CreateObject("parent");
    AddMesh("child of hidden", {}, {1, 1, 0, 1}, parent.get());
    parent->SetActive(false);
    AddMesh("invisible", {}, {1, 1, 1, 0});

    SceneFrame frame = Collect();
    ASSERT_TRUE(frame.camera.has_value());
    ASSERT_EQ(frame.opaque.size(), 1u);
    // The opaque list holds indices, so the mesh has to be fetched through it.
    EXPECT_EQ(frame.meshes[frame.opaque[0]].color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(frame.blended.empty());
}

TEST_F(SceneCollectorTest, WithoutACameraThereIsNoScene) {
    // Disabling the component leaves its object active, which shows that the camera's own switch
    // is enough to empty the frame.
    world.FindObjectByName("Main Camera")->GetComponent<Camera>()->SetEnabled(false);
    AddMesh("box", {}, {1, 0, 0, 1});
    SceneFrame frame = Collect();
    EXPECT_FALSE(frame.camera.has_value());
    EXPECT_TRUE(frame.meshes.empty());
}

// The cameras are looked up every frame from the world's tracked list: what the
// scene does to a camera (shown late, destroyed, switched off) must reach the lookup.
TEST_F(SceneCollectorTest, FindsTheCameraThroughWhatTheSceneDoesToCameras) {
    Camera* main = world.FindObjectByName("Main Camera")->GetComponent<Camera>();
    auto second = world.CreateObject("Second");
    second->tag = "Portrait";
    // The object is hidden before it gets its camera, so the component does not wake until the
    // object is shown further down.
    second->SetActive(false);
    Camera* portrait = second->AddComponent<Camera>().get();
    EXPECT_EQ(SceneCollector::FindCamera(world), main);
    EXPECT_EQ(SceneCollector::FindTaggedCamera(world, "Portrait"), nullptr);  // on a hidden object

    second->SetActive(true);
    EXPECT_EQ(SceneCollector::FindCamera(world), main);  // the first to wake leads
    EXPECT_EQ(SceneCollector::FindTaggedCamera(world, "Portrait"), portrait);

    world.Destroy(main->Owner());  // at the end of the frame
    // Destruction is only queued until a step completes it. The pointer to the first camera is not
    // used after this.
    world.Step(1.0 / 60);
    EXPECT_EQ(SceneCollector::FindCamera(world), portrait);

    // The two lookups differ here: the general one needs an enabled camera, while the tagged one
    // accepts a disabled camera as long as its object is active.
    portrait->SetEnabled(false);
    EXPECT_EQ(SceneCollector::FindCamera(world), nullptr);
    EXPECT_EQ(SceneCollector::FindTaggedCamera(world, "Portrait"), portrait);  // switched on or not
    second->SetActive(false);
    EXPECT_EQ(SceneCollector::FindTaggedCamera(world, "Portrait"), nullptr);
}

// The parent combines an offset, a quarter turn and uneven scale, so applying them in the wrong
// order would move the child. The child's offset (1, 1, 1) has to become (2, 3, 4) before the
// turn. The parent has no renderer, which is why one mesh is expected.
TEST_F(SceneCollectorTest, PlacesChildrenThroughTheirParents) {
    auto parent = world.CreateObject("parent");
    parent->GetTransform().SetPosition({2, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 3, 4});
    MeshRenderer& child = AddMesh("child", {1, 1, 1}, {1, 1, 1, 1}, parent.get());
    child.Owner().GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});

    SceneFrame frame = Collect();
    ASSERT_EQ(frame.meshes.size(), 1u);
    const Transform& t = child.Owner().GetTransform();
    // Two corners are compared because a single one could match by chance while the orientation or
    // a scale axis is wrong.
    for (Vec3 corner : {Vec3{0.5f, 0.5f, 0.5f}, Vec3{-0.5f, 0.5f, -0.5f}}) {
        Vec3 expected = t.TransformPoint(corner);
        Vec3 got = frame.meshes[0].model.TransformPoint(corner);
        EXPECT_NEAR(got.x, expected.x, 1e-4f);
        EXPECT_NEAR(got.y, expected.y, 1e-4f);
        EXPECT_NEAR(got.z, expected.z, 1e-4f);
    }
}

TEST_F(SceneCollectorTest, WhatBlendsIsSortedFarthestFirst) {
    AddMesh("near glass", {0, 0, 0}, {1, 1, 1, 0.5f});
    AddMesh("far glass", {0, 0, 20}, {1, 1, 1, 0.5f});
    auto tracer = world.CreateObject("tracer")->AddComponent<LineRenderer>();
    // The line runs from z = 8 to z = 12, so both ends lie between the two panes and it must be
    // drawn between them, whichever of its points is used for sorting.
    tracer->SetPositions({{0, 0, 8}, {0, 0, 12}});
    AddMesh("solid", {0, 0, 5}, {1, 1, 1, 1});

    SceneFrame frame = Collect();
    ASSERT_EQ(frame.blended.size(), 3u);
    EXPECT_EQ(frame.opaque.size(), 1u);
    EXPECT_EQ(frame.blended[0].kind, BlendedItem::KIND::MESH);
    // Transforming the zero point returns the model's translation, which identifies the object by
    // its world position.
    EXPECT_EQ(frame.meshes[frame.blended[0].index].model.TransformPoint({}).z, 20);
    EXPECT_EQ(frame.blended[1].kind, BlendedItem::KIND::LINE);
    EXPECT_EQ(frame.meshes[frame.blended[2].index].model.TransformPoint({}).z, 0);
}

// Shadows lie on the ground under whatever else blends: drawn before it all,
// however near, in scene order; and not at all while the lighting has them off.
TEST_F(SceneCollectorTest, ShadowsBlendFirstAndOnlyWhileTheLightingHasThem) {
    AddMesh("far glass", {0, 0, 30}, {1, 1, 1, 0.5f});
    // The nearer shadow is created first on purpose. A farthest-first sort would put z = 20 ahead
    // of z = 0, so the expected order can only come from the scene. The glass at z = 30 is the
    // farthest of all and still comes last.
    MeshRenderer& near = AddMesh("near shadow", {0, 0, 0}, {0, 0, 0, 0.4f});
    near.shadow = true;
    MeshRenderer& far = AddMesh("far shadow", {0, 0, 20}, {0, 0, 0, 0.4f});
    far.shadow = true;
    AddMesh("solid", {0, 0, 5}, {1, 1, 1, 1});

    SceneFrame frame = Collect();
    ASSERT_EQ(frame.blended.size(), 3u);
    EXPECT_EQ(frame.opaque.size(), 1u);
    auto z = [&](size_t i) { return frame.meshes[frame.blended[i].index].model.TransformPoint({}).z; };
    EXPECT_TRUE(frame.meshes[frame.blended[0].index].shadow);
    EXPECT_EQ(z(0), 0) << "scene order among shadows, never a depth sort";
    EXPECT_TRUE(frame.meshes[frame.blended[1].index].shadow);
    EXPECT_EQ(z(1), 20);
    EXPECT_FALSE(frame.meshes[frame.blended[2].index].shadow);

    // Switching shadows off drops those meshes altogether. They must not fall back to being
    // ordinary blended meshes, so the count goes from three to one.
    world.Services().lighting.shadows = false;
    frame = Collect();
    ASSERT_EQ(frame.blended.size(), 1u);
    EXPECT_FALSE(frame.meshes[frame.blended[0].index].shadow);
}

// Sprites and text outside the canvas stand in the scene; the canvas itself is not part of it.
TEST_F(SceneCollectorTest, LabelsAndIconsOutsideTheCanvasBecomeBillboards) {
    auto troop = world.CreateObject("troop");
    // The scale sits on the parent, so the icon's expected half size proves that billboards use
    // the scale accumulated through the hierarchy.
    troop->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    auto star = world.CreateObject("star", troop.get());
    star->AddComponent<Image>()->sprite = "star_gold";
    auto sign = world.CreateObject("sign");
    sign->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto label = sign->AddComponent<Label>();
    label->text = "+5";
    // The expected world height follows from this size and the object's scale: 50 * 0.01 = 0.5.
    label->fontSize = 50;

    auto canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    auto button = world.CreateObject("button", canvas.get());
    button->AddComponent<RectTransform>();
    button->AddComponent<Image>()->sprite = "coin";
    // The button gets a mesh as well, so that the check at the end covers 3D renderers under the
    // canvas and not only its images.
    button->AddComponent<MeshRenderer>();

    SceneFrame frame = Collect();
    ASSERT_EQ(frame.billboards.size(), 2u);
    EXPECT_EQ(frame.billboards[0].sprite, "star_gold");
    EXPECT_NEAR(frame.billboards[0].size.x, SceneCollector::WORLD_ICON_SIZE * 0.5f, 1e-5f);
    EXPECT_EQ(frame.billboards[1].text, "+5");
    EXPECT_NEAR(frame.billboards[1].size.y, 0.5f, 1e-5f) << "font size in canvas units times the object's scale";
    EXPECT_TRUE(frame.meshes.empty()) << "nothing under the canvas is drawn in 3D";
}

// A camera draws the objects on its mask's layers only, each object judged by its
// own layer: a preview camera sees its rig and nothing of the stage around it.
TEST_F(SceneCollectorTest, ACameraDrawsOnlyTheLayersOfItsMask) {
    constexpr int PREVIEW = 9;
    const Color stage{1, 0, 0, 1}, model{0, 1, 0, 1}, stageUnderRig{0, 0, 1, 1};
    AddMesh("ground", {}, stage);
    MeshRenderer& rig = AddMesh("rig", {}, model);
    rig.Owner().layer = PREVIEW;
    // This part stays on the default layer though its parent is on the preview layer. It shows
    // that a layer is not inherited and that a culled parent does not take its children with it.
    AddMesh("stray part", {}, stageUnderRig, &rig.Owner());
    MeshRenderer& part = AddMesh("part", {}, model, &rig.Owner());
    part.Owner().layer = PREVIEW;
    // Colours serve as identities here. They are read in collection order, so the comparisons
    // below also fix that order.
    auto colours = [](const SceneFrame& frame) {
        std::vector<Color> out;
        for (const auto& mesh : frame.meshes) out.push_back(mesh.color);
        return out;
    };
    auto* camera = world.FindObjectByName("Main Camera")->GetComponent<Camera>();

    EXPECT_EQ(colours(Collect()), (std::vector<Color>{stage, model, stageUnderRig, model})) << "every layer by default";
    // The mask has one bit per layer, so layer 9 is the value 512. The complement further down
    // selects the other layers.
    camera->cullingMask = 1 << PREVIEW;
    EXPECT_EQ(colours(Collect()), (std::vector<Color>{model, model}));
    camera->cullingMask = ~(1 << PREVIEW);
    EXPECT_EQ(colours(Collect()), (std::vector<Color>{stage, stageUnderRig}));
    frontend::CameraPose pose = frontend::CameraView::PoseOf(*camera);
    // The camera's own mask excludes the preview layer at this point, yet the rig is returned, so
    // in this form the mask argument decides and not the camera.
    EXPECT_EQ(colours(SceneCollector::Collect(world, pose, 300, 340, 1 << PREVIEW)), (std::vector<Color>{model, model}))
        << "a camera's picture in the UI takes the same mask";
}

}  // namespace
