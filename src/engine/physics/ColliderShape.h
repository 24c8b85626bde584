#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/BitCast.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

Pose WorldPose(const Transform& t);
std::optional<ShapeKind> KindOf(const Collider& c);

// Takes one collider's world shape, snapshot after snapshot. What the rotation,
// the scale and the collider's own sizes give (its turned axes and radii) is kept
// from the last time and worked out again only when one of them changed: most
// colliders only move, and then only the position is applied. Either way the
// numbers are the same, bit for bit, as when taken from scratch.
class ColliderShape {
public:
    // `shape` holds what this took last time and receives the shape of `c` at `pose`.
    void Take(const Collider& c, ShapeKind kind, const Pose& pose, WorldShape& shape);

private:
    // Everything but the position that the shape depends on, as it was last time.
    struct Key {
        Quat rotation;
        Vec3 scale;
        Vec3 center;
        float sizes[3];  // sphere: radius; box: size; capsule: radius, height and direction (as its bits)
    };
    static void SizesOf(const Collider& c, ShapeKind kind, float (&sizes)[3]);
    bool Differs(const Pose& pose, Vec3 center, const float (&sizes)[3]) const;
    void Form(const Collider& c, ShapeKind kind, const Pose& pose, WorldShape& shape);

    Key key{};
    bool formed = false;
    Vec3 offset;  // from the object's position to the shape's centre
    Vec3 along;   // capsule: from the centre to one end of its core
};

// Inline below: every snapshot calls these once per collider.

// The transform keeps its world pose while nothing above it moves.
// Roots are read straight from their local pose: most colliders are zombies at
// the root, moved every frame, and their kept pose would only be written to go stale.
[[gnu::always_inline]] inline Pose WorldPose(const Transform& t) {
    if (t.IsRoot()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    const Transform::Pose& p = t.WorldPose();
    return {p.position, p.rotation, p.scale};
}

[[gnu::always_inline]] inline void ColliderShape::Take(const Collider& c, ShapeKind kind, const Pose& pose,
                                                       WorldShape& shape) {
    float sizes[3];
    SizesOf(c, kind, sizes);
    if (!formed || Differs(pose, c.center, sizes)) {
        Form(c, kind, pose, shape);
        key = {pose.rotation, pose.scale, c.center, {sizes[0], sizes[1], sizes[2]}};
        formed = true;
    }
    Vec3 center = pose.position + offset;
    switch (kind) {
        case ShapeKind::SPHERE: shapes::MoveSphere(shape, center); break;
        case ShapeKind::BOX: shapes::MoveBox(shape, center); break;
        case ShapeKind::CAPSULE: shapes::MoveCapsule(shape, center - along, center + along); break;
    }
}

inline void ColliderShape::SizesOf(const Collider& c, ShapeKind kind, float (&sizes)[3]) {
    sizes[0] = sizes[1] = sizes[2] = 0;
    switch (kind) {
        case ShapeKind::SPHERE: sizes[0] = static_cast<const SphereCollider&>(c).radius; break;
        case ShapeKind::BOX: {
            Vec3 size = static_cast<const BoxCollider&>(c).size;
            sizes[0] = size.x;
            sizes[1] = size.y;
            sizes[2] = size.z;
            break;
        }
        case ShapeKind::CAPSULE: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            sizes[0] = capsule.radius;
            sizes[1] = capsule.height;
            sizes[2] = BitCast<float>(capsule.direction);
            break;
        }
    }
}

// By the bits, so that a changed sign of zero or a NaN counts as a change.
inline bool ColliderShape::Differs(const Pose& pose, Vec3 center, const float (&sizes)[3]) const {
    auto d = [](float a, float b) { return BitCast<uint32_t>(a) ^ BitCast<uint32_t>(b); };
    const Quat& q = key.rotation;
    return (d(pose.rotation.x, q.x) | d(pose.rotation.y, q.y) | d(pose.rotation.z, q.z) | d(pose.rotation.w, q.w) |
            d(pose.scale.x, key.scale.x) | d(pose.scale.y, key.scale.y) | d(pose.scale.z, key.scale.z) |
            d(center.x, key.center.x) | d(center.y, key.center.y) | d(center.z, key.center.z) |
            d(sizes[0], key.sizes[0]) | d(sizes[1], key.sizes[1]) | d(sizes[2], key.sizes[2])) != 0;
}

}  // namespace engine
