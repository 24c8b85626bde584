/*
 * Turns a camera pose into view and projection matrices once, in the constructor, then answers
 * where world points land on the screen and how large things look there. The pose is repaired
 * before anything is derived from it, so the matrices, tanHalf and the near test in Project all
 * rest on the same numbers.
 */
#include "frontend/CameraView.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace frontend {
namespace {

// The same clamp as the engine's screen ray, so what is drawn is what a tap hits.
float SafeFov(float fov) { return std::isfinite(fov) ? engine::Clamp(fov, 0.01f, 179.0f) : 60.0f; }

// Near is settled first because far is judged against it: near 0.3 with far 0.2 gives far 300. The
// 1.001 factor keeps the two planes from coinciding.
void SafeClips(float& nearClip, float& farClip) {
    if (!std::isfinite(nearClip) || nearClip <= 0) nearClip = 0.3f;
    if (!std::isfinite(farClip) || farClip <= nearClip * 1.001f) farClip = nearClip * 1000;
}

}  // namespace

CameraView::CameraView(const CameraPose& p, int w, int h) : pose(p), width(w > 0 ? w : 1), height(h > 0 ? h : 1) {
    pose.fieldOfView = SafeFov(pose.fieldOfView);
    SafeClips(pose.nearClip, pose.farClip);
    pose.rotation = pose.rotation.Normalized();
    tanHalf = std::tan(pose.fieldOfView * engine::DEG2RAD * 0.5f);
    // The rightmost matrix acts first: the world is moved so the camera sits at the origin, then
    // turned by the inverse rotation.
    view = Mat4::Rotation(pose.rotation.Inverse()) * Mat4::Translation(-pose.position);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    projection = Mat4::Perspective(pose.fieldOfView, aspect, pose.nearClip, pose.farClip);
    viewProjection = projection * view;
}

CameraPose CameraView::PoseOf(const engine::Camera& camera) {
    CameraPose pose;
    const engine::Transform& t = camera.Owner().GetTransform();
    pose.position = t.Position();
    pose.rotation = t.Rotation();
    pose.fieldOfView = camera.fieldOfView;
    pose.nearClip = camera.nearClipPlane;
    pose.farClip = camera.farClipPlane;
    return pose;
}

float CameraView::Depth(engine::Vec3 p) const { return engine::Vec3::Dot(p - pose.position, Forward()); }

std::optional<ScreenPoint> CameraView::Project(engine::Vec3 p) const {
    float w = 0;
    engine::Vec3 clip = viewProjection.TransformPoint(p, &w);
    // Written as a negation so that a NaN depth is rejected too; past this test w is positive and
    // safe to divide by.
    if (!(w >= pose.nearClip)) return std::nullopt;
    ScreenPoint out;
    // Maps -1..1 to 0..width: 0.5 on a width of 800 gives pixel 600.
    out.pixel = {(clip.x / w + 1) * 0.5f * static_cast<float>(width),
                 (clip.y / w + 1) * 0.5f * static_cast<float>(height)};
    out.viewDepth = w;
    out.windowDepth = (clip.z / w + 1) * 0.5f;
    return out;
}

float CameraView::PixelsPerUnit(float viewDepth) const {
    if (!(viewDepth > 0)) return 0;
    // At depth d half the screen height spans tanHalf * d units: height 1000, a 90 degree view and
    // depth 10 give 500 / 10 = 50 pixels.
    return static_cast<float>(height) * 0.5f / (tanHalf * viewDepth);
}

}  // namespace frontend
