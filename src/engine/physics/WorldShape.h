#pragma once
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
    // Whether the ray meets the bounds no farther than maxDistance.
    bool Reaches(const Aabb& bounds, float maxDistance) const;
    Vec3 origin;
    Vec3 inverse;  // 1 / direction, per axis
    bool parallel[3];
};

bool OverlapsSphere(const WorldShape& shape, Vec3 center, float radius);
bool Overlap(const WorldShape& a, const WorldShape& b);
// The first entry point of a ray (unit direction) within maxDistance; none when
// the ray starts inside the shape.
std::optional<ShapeHit> Raycast(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance);

}  // namespace shapes
}  // namespace engine
