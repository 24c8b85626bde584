#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

struct Aabb {
    Vec3 min;
    Vec3 max;
};

enum class ShapeKind : unsigned char { SPHERE, BOX, CAPSULE };

// A collider's shape in world space, taken once per snapshot so that queries
// never walk transforms.
struct WorldShape {
    ShapeKind kind = ShapeKind::SPHERE;
    Vec3 center;
    float radius = 0;  // sphere and capsule
    Vec3 axes[3];      // box: its local X, Y and Z in world space (unit length)
    Vec3 half;         // box: half-size along those axes
    Vec3 segmentA;     // capsule: the ends of its core segment
    Vec3 segmentB;
    Aabb bounds;
};

struct ShapeHit {
    float distance = 0;
    Vec3 normal;
};

// Exact shape tests. Touching counts as overlapping, within TOUCH_EPSILON world units.
namespace shapes {

constexpr float TOUCH_EPSILON = 1e-4f;

WorldShape Sphere(Vec3 center, float radius);
WorldShape Box(Vec3 center, const Vec3 (&axes)[3], Vec3 half);
WorldShape Capsule(Vec3 segmentA, Vec3 segmentB, float radius);

// False for shapes that no query should see: non-finite or absurdly far numbers, or
// no extent at all (a collider scaled to zero).
bool IsUsable(const WorldShape& shape);
// A vector's x, y or z by number.
inline float Axis(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
// The box around both.
inline Aabb Union(const Aabb& a, const Aabb& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}
// Without branches: in a scan the outcome is too random to predict.
inline bool BoundsOverlap(const Aabb& a, const Aabb& b) {
    return (a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.y <= b.max.y) & (b.min.y <= a.max.y) &
           (a.min.z <= b.max.z) & (b.min.z <= a.max.z);
}
// The rotated unit axes X, Y and Z, computed once instead of three rotations of vectors.
void RotationAxes(Quat q, Vec3 (&axes)[3]);

// A ray prepared for many bounds tests.
struct RaySlab {
    RaySlab(Vec3 origin, Vec3 direction);
    static constexpr float PARALLEL = 1e-12f;  // direction components below this in size count as none
    // Whether the ray meets the bounds no farther than maxDistance.
    bool Reaches(const Aabb& bounds, float maxDistance) const;
    Vec3 origin;
    Vec3 inverse;  // 1 / direction, per axis
    bool parallel[3];
};

// Inline: a ray query asks it of every collider it passes.
[[gnu::always_inline]] inline bool RaySlab::Reaches(const Aabb& b, float maxDistance) const {
    float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
    bool outside = false;
    auto axis = [&](bool flat, float o, float lo, float hi, float inv) {
        if (flat) {  // the same for every box of one ray, so well predicted
            outside |= (o < lo) | (o > hi);
            return;
        }
        float t1 = (lo - o) * inv, t2 = (hi - o) * inv;
        enter = std::max(enter, std::min(t1, t2));
        exit = std::min(exit, std::max(t1, t2));
    };
    axis(parallel[0], origin.x, b.min.x, b.max.x, inverse.x);
    axis(parallel[1], origin.y, b.min.y, b.max.y, inverse.y);
    axis(parallel[2], origin.z, b.min.z, b.max.z, inverse.z);
    if (outside) return false;
    // Slack for rounding: the bounds only rule out, the exact test decides.
    float slack = 1e-5f * (1 + std::fabs(enter));
    return enter <= exit + slack && exit >= -slack && enter <= maxDistance + slack;
}

bool OverlapsSphere(const WorldShape& shape, Vec3 center, float radius);
// OverlapsSphere's own test of a capsule of core a..b (a sphere: a == b), past the
// centre: inline, for queries that keep the core beside the bounds.
[[gnu::always_inline]] inline bool CoreOverlapsSphere(Vec3 a, Vec3 b, float coreRadius, Vec3 center, float radius) {
    constexpr float PARALLEL = 1e-12f;
    float r = coreRadius + (radius + TOUCH_EPSILON);
    Vec3 ab = b - a;
    float lengthSq = ab.SqrLength();
    Vec3 nearest = lengthSq < PARALLEL ? a : a + ab * std::clamp(Vec3::Dot(center - a, ab) / lengthSq, 0.0f, 1.0f);
    return (center - nearest).SqrLength() <= r * r;
}
bool Overlap(const WorldShape& a, const WorldShape& b);
// The first entry point of a ray (unit direction) within maxDistance; none when
// the ray starts inside the shape.
std::optional<ShapeHit> Raycast(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance);

// Inline below: every snapshot takes them once per collider.

// Moves a shape built by the functions above to a new centre (capsule: new core),
// as if built anew there.
inline void MoveSphere(WorldShape& s, Vec3 center) {
    s.center = center;
    Vec3 r{s.radius, s.radius, s.radius};
    s.bounds = {center - r, center + r};
}

inline void MoveBox(WorldShape& s, Vec3 center) {
    auto abs = [](Vec3 v) { return Vec3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
    s.center = center;
    Vec3 extent = abs(s.axes[0]) * s.half.x + abs(s.axes[1]) * s.half.y + abs(s.axes[2]) * s.half.z;
    s.bounds = {center - extent, center + extent};
}

inline void MoveCapsule(WorldShape& s, Vec3 segmentA, Vec3 segmentB) {
    s.center = (segmentA + segmentB) * 0.5f;
    s.segmentA = segmentA;
    s.segmentB = segmentB;
    Vec3 r{s.radius, s.radius, s.radius};
    Vec3 low{std::min(segmentA.x, segmentB.x), std::min(segmentA.y, segmentB.y), std::min(segmentA.z, segmentB.z)};
    Vec3 high{std::max(segmentA.x, segmentB.x), std::max(segmentA.y, segmentB.y), std::max(segmentA.z, segmentB.z)};
    s.bounds = {low - r, high + r};
}

inline WorldShape Sphere(Vec3 center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::SPHERE;
    s.radius = radius;
    MoveSphere(s, center);
    return s;
}

inline WorldShape Box(Vec3 center, const Vec3 (&axes)[3], Vec3 half) {
    WorldShape s;
    s.kind = ShapeKind::BOX;
    s.half = half;
    for (int i = 0; i < 3; i++) s.axes[i] = axes[i];
    MoveBox(s, center);
    return s;
}

inline WorldShape Capsule(Vec3 segmentA, Vec3 segmentB, float radius) {
    WorldShape s;
    s.kind = ShapeKind::CAPSULE;
    s.radius = radius;
    MoveCapsule(s, segmentA, segmentB);
    return s;
}

inline bool IsUsable(const WorldShape& s) {
    // Far beyond any level: such a pose is a fault upstream, and would stretch the grid past float range.
    constexpr float FARTHEST = 1e15f;
    // Without branches, a vector at a time: each snapshot asks it for every collider. NaN fails too.
    auto within = [](Vec3 v) {
        Vec3 a{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
        return (a.x <= FARTHEST) & (a.y <= FARTHEST) & (a.z <= FARTHEST);
    };
    bool inside = within(s.bounds.min), inMax = within(s.bounds.max), inCenter = within(s.center);
    Vec3 size = s.bounds.max - s.bounds.min;
    bool extended = (size.x > 0) | (size.y > 0) | (size.z > 0);
    return inside & inMax & inCenter & extended;
}

}  // namespace shapes
}  // namespace engine
