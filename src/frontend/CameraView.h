#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "frontend/Mat4.h"

namespace engine {
class Camera;
}

namespace frontend {

// What the renderer needs of a camera, as plain numbers.
struct CameraPose {
    engine::Vec3 position;
    engine::Quat rotation;
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
};

// A point seen by the camera: pixel position (origin bottom-left), depth in
// camera space and the window depth (0 at near, 1 at far) the depth test uses.
struct ScreenPoint {
    engine::Vec2 pixel;
    float viewDepth = 0;
    float windowDepth = 0;
};

// The view and projection of one camera on a screen of `width` × `height` pixels.
// Camera space is the engine's own: left-handed, +X right, +Y up, +Z forward.
class CameraView {
public:
    CameraView(const CameraPose& pose, int width, int height);
    static CameraPose PoseOf(const engine::Camera& camera);

    const Mat4& View() const { return view; }
    const Mat4& Projection() const { return projection; }
    const Mat4& ViewProjection() const { return viewProjection; }
    engine::Vec3 Position() const { return pose.position; }
    engine::Vec3 Right() const { return pose.rotation * engine::Vec3{1, 0, 0}; }
    engine::Vec3 Up() const { return pose.rotation * engine::Vec3{0, 1, 0}; }
    engine::Vec3 Forward() const { return pose.rotation * engine::Vec3{0, 0, 1}; }

    // Distance of `p` in front of the camera (negative behind it).
    float Depth(engine::Vec3 p) const;
    // Where `p` lands on the screen; nothing for a point behind the near plane.
    std::optional<ScreenPoint> Project(engine::Vec3 p) const;
    // Pixels one world unit spans at `viewDepth`, for billboards of a world size.
    float PixelsPerUnit(float viewDepth) const;

private:
    CameraPose pose;
    int width, height;
    float tanHalf;
    Mat4 view, projection, viewProjection;
};

}  // namespace frontend
