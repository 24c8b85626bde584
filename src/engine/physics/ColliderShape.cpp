/*
 * Works out what a collider's world shape owes to rotation, scale and its own sizes, leaving
 * position out. Take calls Form only when one of those inputs changed, then moves the result into
 * place. Form's output is split between this object (offset, along) and the caller's WorldShape
 * (radius, axes, half-size), so the same WorldShape must come back on each call.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vec3 Rotate(const Vec3 (&axes)[3], Vec3 v) { return axes[0] * v.x + axes[1] * v.y + axes[2] * v.z; }

}  // namespace

std::optional<ShapeKind> KindOf(const Collider& c) {
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::SPHERE;
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::BOX;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::CAPSULE;
    return std::nullopt;
}

// The turned and scaled parts: the centre's offset, and the radius, axes and
// half-size, or the core, the shape keeps around that centre.
void ColliderShape::Form(const Collider& c, ShapeKind kind, const Pose& pose, WorldShape& shape) {
    Vec3 axes[3];
    shapes::RotationAxes(pose.rotation, axes);
    offset = Rotate(axes, Vec3::Scale(pose.scale, c.center));
    Vec3 s = Abs(pose.scale);
    shape.kind = kind;
    switch (kind) {
        case ShapeKind::SPHERE:
            // The largest scale keeps it a sphere: radius 0.5 at scale (1, 2, -3) gives 1.5.
            shape.radius = std::fabs(static_cast<const SphereCollider&>(c).radius) * std::max({s.x, s.y, s.z});
            break;
        case ShapeKind::BOX:
            std::copy(std::begin(axes), std::end(axes), shape.axes);
            shape.half = Vec3::Scale(Abs(static_cast<const BoxCollider&>(c).size), s) * 0.5f;
            break;
        case ShapeKind::CAPSULE: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            int axis = capsule.direction >= 0 && capsule.direction <= 2 ? capsule.direction
                                                                        : 1;  // a bad axis reads as the default
            float across = std::max(shapes::Axis(s, (axis + 1) % 3), shapes::Axis(s, (axis + 2) % 3));
            shape.radius = std::fabs(capsule.radius) * across;
            // Height includes both round ends, so the radius comes off the half height: height 2
            // and radius 0.5 unscaled leave 0.5. A height below the diameter gives 0, a sphere.
            float halfCore = std::max(0.0f, std::fabs(capsule.height) * shapes::Axis(s, axis) * 0.5f - shape.radius);
            along = axes[axis] * halfCore;
            break;
        }
    }
}

}  // namespace engine
