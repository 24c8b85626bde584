#pragma once
#include <optional>

#include <array>
#include <bit>
#include <cstdint>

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

// One walk up the parents, where Transform's accessors would walk once per quantity.
Pose WorldPose(const Transform& t);
Pose ChildPose(const Transform& t, const GameObject& parent);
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
    // Everything but the position that the shape depends on, compared by its bits.
    struct Key {
        Quat rotation;
        Vec3 scale;
        Vec3 center;
        Vec3 size;
        float radius;
        float height;
        int direction;
    };
    using Bits = std::array<uint32_t, 16>;
    static_assert(sizeof(Key) == sizeof(Bits), "compared by its bits: no padding");
    static Key KeyOf(const Collider& c, ShapeKind kind, const Pose& pose);
    static bool SameBits(const Key& a, const Key& b);
    void Form(const Collider& c, ShapeKind kind, const Pose& pose, WorldShape& shape);

    Key key{};
    bool formed = false;
    Vec3 offset;  // from the object's position to the shape's centre
    Vec3 along;   // capsule: from the centre to one end of its core
};

// Inline below: every snapshot calls these once per collider.

[[gnu::always_inline]] inline Pose WorldPose(const Transform& t) {
    auto parent = t.ParentShared();
    if (!parent) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    return ChildPose(t, *parent);
}

[[gnu::always_inline]] inline void ColliderShape::Take(const Collider& c, ShapeKind kind, const Pose& pose,
                                                      WorldShape& shape) {
    Key next = KeyOf(c, kind, pose);
    if (!formed || !SameBits(next, key)) {
        Form(c, kind, pose, shape);
        key = next;
        formed = true;
    }
    Vec3 center = pose.position + offset;
    switch (kind) {
        case ShapeKind::SPHERE: shapes::MoveSphere(shape, center); break;
        case ShapeKind::BOX: shapes::MoveBox(shape, center); break;
        case ShapeKind::CAPSULE: shapes::MoveCapsule(shape, center - along, center + along); break;
    }
}

inline ColliderShape::Key ColliderShape::KeyOf(const Collider& c, ShapeKind kind, const Pose& pose) {
    Key k{};
    k.rotation = pose.rotation;
    k.scale = pose.scale;
    k.center = c.center;
    switch (kind) {
        case ShapeKind::SPHERE: k.radius = static_cast<const SphereCollider&>(c).radius; break;
        case ShapeKind::BOX: k.size = static_cast<const BoxCollider&>(c).size; break;
        case ShapeKind::CAPSULE: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            k.radius = capsule.radius;
            k.height = capsule.height;
            k.direction = capsule.direction;
            break;
        }
    }
    return k;
}

inline bool ColliderShape::SameBits(const Key& a, const Key& b) {
    Bits x = std::bit_cast<Bits>(a), y = std::bit_cast<Bits>(b);
    uint32_t differ = 0;
    for (size_t i = 0; i < x.size(); i++) differ |= x[i] ^ y[i];
    return differ == 0;
}

}  // namespace engine
