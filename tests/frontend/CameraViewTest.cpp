/*
 * Checks where a camera view places world points on the screen and how deep it says they are. A
 * view is built from a pose and a screen size, then asked to project points; a point that cannot
 * be seen gives no result. The answers are held against hand-worked pixels, the engine's own
 * camera and the view's own scale, so an error in one of these shows up against another. Only the
 * comparison with the engine needs a World; the other tests start from a bare pose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/PrefsTestFolder.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "frontend/CameraView.h"
#include "game/board/BoardCamera.h"

using namespace engine;
using frontend::CameraPose;
using frontend::CameraView;

namespace {

// The board-view camera of the main scene.
CameraPose BoardPose() {
    // Only position and rotation are set; the field of view and clip planes keep the pose's
    // defaults.
    CameraPose pose;
    pose.position = game::BoardCamera::POSITION;
    pose.rotation = Quat::Euler(game::BoardCamera::EULER);
    return pose;
}

struct ScreenCase {
    int width, height;
};

TEST(CameraView, BoardCameraSeesThePadNearTheMiddle) {
    // Two portrait sizes and a landscape one. At 540 x 960 the bounds below mean x between 162 and
    // 378 and y between 192 and 768.
    for (ScreenCase s : {ScreenCase{540, 960}, ScreenCase{1080, 1920}, ScreenCase{960, 540}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        CameraView view(BoardPose(), s.width, s.height);
        auto seen = view.Project({1, 0, 5});
        ASSERT_TRUE(seen.has_value());
        EXPECT_GT(seen->pixel.x, 0.3f * static_cast<float>(s.width));
        EXPECT_LT(seen->pixel.x, 0.7f * static_cast<float>(s.width));
        EXPECT_GT(seen->pixel.y, 0.2f * static_cast<float>(s.height));
        EXPECT_LT(seen->pixel.y, 0.8f * static_cast<float>(s.height));
        // Strictly inside 0 and 1 means the point lies between the clip planes, not on one.
        EXPECT_GT(seen->windowDepth, 0);
        EXPECT_LT(seen->windowDepth, 1);
    }
}

// Left-handed, +Z forward: right is right and up is up on the screen, nothing is mirrored.
struct AxisCase {
    const char* name;
    Vec3 point;
    // Pixels count from the bottom left, so the top edge has the larger y.
    Vec2 pixel;
};

TEST(CameraView, AxesLandWhereALeftHandedCameraSeesThem) {
    CameraPose pose;  // at the origin, looking along +Z, 60 degrees
    CameraView view(pose, 200, 100);
    // Tangent of 30 degrees, half the vertical field of view. At depth 10 the view reaches 5.77
    // units up, and twice that, 11.55, to the side because the screen is twice as wide as high.
    // That point must land on pixel 200.
    const float tanHalf = 0.57735027f;
    const std::vector<AxisCase> cases = {
        {"straight ahead", {0, 0, 10}, {100, 50}},          {"right edge", {10 * tanHalf * 2, 0, 10}, {200, 50}},
        {"left edge", {-10 * tanHalf * 2, 0, 10}, {0, 50}}, {"top edge", {0, 10 * tanHalf, 10}, {100, 100}},
        {"bottom edge", {0, -10 * tanHalf, 10}, {100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto seen = view.Project(c.point);
        ASSERT_TRUE(seen.has_value());
        EXPECT_NEAR(seen->pixel.x, c.pixel.x, 1e-2f);
        EXPECT_NEAR(seen->pixel.y, c.pixel.y, 1e-2f);
    }
    // Without this check a point behind the camera would divide by a negative depth and land
    // mirrored on the screen. The second point relies on the default near plane being farther than
    // 0.1.
    EXPECT_FALSE(view.Project({0, 0, -5}).has_value()) << "behind the camera";
    EXPECT_FALSE(view.Project({0, 0, 0.1f}).has_value()) << "before the near plane";
}

TEST(CameraView, DepthRunsFromNearToFar) {
    CameraPose pose;
    pose.nearClip = 1;
    pose.farClip = 100;
    CameraView view(pose, 100, 100);
    // Points exactly on the clip planes are taken as seen. Between the planes only the order is
    // tested, so depth need not grow evenly with distance.
    EXPECT_NEAR(view.Project({0, 0, 1})->windowDepth, 0, 1e-4f);
    EXPECT_NEAR(view.Project({0, 0, 100})->windowDepth, 1, 1e-3f);
    EXPECT_LT(view.Project({0, 0, 10})->windowDepth, view.Project({0, 0, 20})->windowDepth);
}

// What the renderer draws must be where the engine's camera says a point is, or taps miss.
TEST(CameraView, AgreesWithTheEngineCamera) {
    PrefsTestFolder folder;
    World world{WorldOptions{folder.Path()}};
    auto object = world.CreateObject("Main Camera");
    object->GetTransform().SetPosition({-1.6f, 37.3f, 28.9f});
    // Turned about all three axes, so a difference in rotation order would move the points.
    object->GetTransform().SetEulerAngles({56.887f, 173.781f, 2.971f});
    auto camera = object->AddComponent<Camera>();
    // Set before PoseOf reads the camera below, so both projections use the same angle.
    camera->fieldOfView = 45;
    CameraView view(CameraView::PoseOf(*camera), 540, 960);
    for (Vec3 p : {Vec3{1, 0, 5}, Vec3{-3, 0, 2}, Vec3{4, 2, 8}, Vec3{0, 0, -40}, Vec3{6, 0, -100}}) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z));
        auto engineSeen = camera->WorldToScreenPoint(p, {540, 960});
        auto ours = view.Project(p);
        ASSERT_TRUE(engineSeen && ours);
        EXPECT_NEAR(ours->pixel.x, engineSeen->x, 0.05f);
        EXPECT_NEAR(ours->pixel.y, engineSeen->y, 0.05f);
    }
}

TEST(CameraView, PixelsPerUnitMatchesTheProjection) {
    CameraView view(BoardPose(), 540, 960);
    Vec3 p{1, 0, 5};
    auto a = view.Project(p);
    // A step along the camera's up axis keeps the view depth, so one scale holds for both ends.
    // The pixel distance divided by the 0.1 step gives pixels per unit.
    auto b = view.Project(p + view.Up() * 0.1f);
    ASSERT_TRUE(a && b);
    float measured = std::hypot(b->pixel.x - a->pixel.x, b->pixel.y - a->pixel.y) / 0.1f;
    EXPECT_NEAR(view.PixelsPerUnit(a->viewDepth), measured, measured * 0.01f);
}

TEST(CameraView, BrokenSettingsStillGiveAUsableView) {
    CameraPose pose;
    // A NaN angle, a negative near plane, a far plane of 0 and an empty screen would each spoil a
    // plain projection, the last through an aspect of 0 / 0. The point must still be seen with
    // finite numbers; which numbers is left open.
    pose.fieldOfView = std::nanf("");
    pose.nearClip = -1;
    pose.farClip = 0;
    CameraView view(pose, 0, 0);
    auto seen = view.Project({0, 0, 10});
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(std::isfinite(seen->pixel.x) && std::isfinite(seen->pixel.y) && std::isfinite(seen->windowDepth));
}

}  // namespace
