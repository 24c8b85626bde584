/*
 * Answers exact geometric questions about spheres, oriented boxes and capsules: does a sphere
 * touch a shape, do two shapes touch, and where does a ray first enter one. The public tests
 * choose a helper by shape kind. The distance helpers return squared distances, which callers
 * compare with a squared reach that already includes the radii and TOUCH_EPSILON, so no square
 * root is needed. The ray helpers know no range limit; Raycast applies maxDistance to what they
 * return. Nothing is kept between calls.
 */
#include "engine/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::shapes {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
// Compared with squared lengths as well as plain components: as a squared length it stands for a
// length of 1e-6.
constexpr float PARALLEL = 1e-12f;

// Measures in the box's own frame, where each axis adds only what sticks out past its half-size; a
// point inside gives 0. With half-sizes of 1, a local point (3, 2, 0) sticks out by 2, 1 and 0, so
// the result is 5.
float BoxDistanceSq(const WorldShape& box, Vec3 p) {
    Vec3 local = p - box.center;
    auto excess = [](float along, float half) { return std::max(std::fabs(along) - half, 0.0f); };
    float ex = excess(Vec3::Dot(local, box.axes[0]), box.half.x);
    float ey = excess(Vec3::Dot(local, box.axes[1]), box.half.y);
    float ez = excess(Vec3::Dot(local, box.axes[2]), box.half.z);
    return ex * ex + ey * ey + ez * ez;
}

// Inline here: queries call it for every capsule they meet.
Vec3 NearestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float lengthSq = ab.SqrLength();
    // A segment this short is treated as a point, which also keeps the division below away from
    // zero.
    if (lengthSq < PARALLEL) return a;
    return a + ab * std::clamp(Vec3::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
}

// Whether the segment passes through the box (slab clipping in the box's frame).
bool SegmentCrossesBox(Vec3 a, Vec3 b, const WorldShape& box) {
    Vec3 oa = a - box.center;
    Vec3 ab = b - a;
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; i++) {
        float o = Vec3::Dot(oa, box.axes[i]);
        float d = Vec3::Dot(ab, box.axes[i]);
        float h = Axis(box.half, i);
        // The segment runs along this pair of faces, so it is between them for its whole length or
        // not at all, and dividing by d would be meaningless.
        if (std::fabs(d) < PARALLEL) {
            if (std::fabs(o) > h) return false;
            continue;
        }
        // Fractions of the segment at which it meets the two faces. With o = -3, d = 6 and h = 1
        // they are 1/3 and 2/3; a negative d yields them in reverse order, hence the swap.
        float lo = (-h - o) / d, hi = (h - o) / d;
        if (lo > hi) std::swap(lo, hi);
        t0 = std::max(t0, lo);
        t1 = std::min(t1, hi);
        if (t0 > t1) return false;
    }
    return true;
}

// The distance to a convex box is convex along the segment, so a golden-section
// search finds its minimum.
float SegmentBoxDistanceSq(Vec3 a, Vec3 b, const WorldShape& box) {
    // A crossing is exactly 0 and needs no search, which would only close in on the minimum.
    if (SegmentCrossesBox(a, b, box)) return 0;
    constexpr float GOLDEN = 0.6180339887f;
    auto f = [&](float t) { return BoxDistanceSq(box, Vec3::Lerp(a, b, t)); };
    float lo = 0, hi = 1;
    // Two probes split the range so that one of them can be reused each round. After hi drops from
    // 1 to 0.618, the old x1 at 0.382 is the new x2, and only 0.236 has to be measured.
    float x1 = hi - GOLDEN * (hi - lo), x2 = lo + GOLDEN * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    // Each round keeps about 0.618 of the range, so 48 rounds shrink it to roughly 1e-10, finer
    // than a float near 1 can resolve.
    for (int i = 0; i < 48; i++) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - GOLDEN * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + GOLDEN * (hi - lo);
            f2 = f(x2);
        }
    }
    // The probes only approach the ends of the segment, so both ends are measured too in case the
    // minimum lies there.
    return std::min({f(0), f(1), f1, f2});
}

// Finds the fractions s on the first segment and t on the second where the two come closest, then
// measures between those points. Segments that have shrunk to points are handled first, because a
// and e serve as divisors.
float SegmentSegmentDistanceSq(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vec3::Dot(d1, d1), e = Vec3::Dot(d2, d2), f = Vec3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= PARALLEL && e <= PARALLEL) return r.SqrLength();
    if (a <= PARALLEL) {
        t = Clamp01(f / e);
    } else {
        float c = Vec3::Dot(d1, r);
        if (e <= PARALLEL) {
            s = Clamp01(-c / a);
        } else {
            float b = Vec3::Dot(d1, d2);
            float denom = a * e - b * b;
            // For parallel segments denom is about 0 and many values of s are equally good, so it
            // starts from 0 and lets the clamping of t below correct it.
            s = denom > PARALLEL ? Clamp01((b * f - c * e) / denom) : 0;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s must be solved again for that
            // end. For (0,0)-(4,0) and (3,1)-(5,3), s = 0.5 gives t = -0.5; with t = 0, s becomes
            // 0.75 and the squared distance 1.
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).SqrLength();
}

// Separating axis test: two boxes are apart exactly when their projections are apart on one of 15
// axes, namely the three of each box and the nine cross products of their edges. Everything is
// expressed in a's frame, with rot[i][j] as the cosine between a's axis i and b's axis j.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    float rot[3][3], absRot[3][3], t[3];
    Vec3 between = b.center - a.center;
    for (int i = 0; i < 3; i++) {
        t[i] = Vec3::Dot(between, a.axes[i]);
        for (int j = 0; j < 3; j++) {
            rot[i][j] = Vec3::Dot(a.axes[i], b.axes[j]);
            absRot[i][j] = std::fabs(rot[i][j]) + 1e-6f;  // keeps near-parallel edge axes from reading as separating
        }
    }
    const float ha[3] = {a.half.x, a.half.y, a.half.z}, hb[3] = {b.half.x, b.half.y, b.half.z};
    auto separated = [](float distance, float reach) { return std::fabs(distance) > reach + TOUCH_EPSILON; };
    for (int i = 0; i < 3; i++)
        if (separated(t[i], ha[i] + hb[0] * absRot[i][0] + hb[1] * absRot[i][1] + hb[2] * absRot[i][2])) return false;
    // The same for b's face axes; t is in a's frame, so it is first projected onto b's axis j.
    for (int j = 0; j < 3; j++) {
        float distance = t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j];
        if (separated(distance, hb[j] + ha[0] * absRot[0][j] + ha[1] * absRot[1][j] + ha[2] * absRot[2][j]))
            return false;
    }
    // Cross product of a's axis i and b's axis j. It is perpendicular to both, so their half-sizes
    // drop out and only the other two of each box count.
    for (int i = 0; i < 3; i++) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; j++) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * absRot[i2][j] + ha[i2] * absRot[i1][j];
            float rb = hb[j1] * absRot[i][j2] + hb[j2] * absRot[i][j1];
            if (separated(t[i2] * rot[i1][j] - t[i1] * rot[i2][j], ra + rb)) return false;
        }
    }
    return true;
}

// Entry into a sphere the ray starts outside of (or on).
std::optional<ShapeHit> RaySphereEntry(Vec3 center, float radius, Vec3 origin, Vec3 direction) {
    // Solves t*t + 2*b*t + c = 0, which holds only for a unit direction. From (-3,0,0) along +X at
    // a unit sphere in the origin: b = -3, c = 8, disc = 1, so t = 2 and the normal is (-1,0,0).
    Vec3 m = origin - center;
    float b = Vec3::Dot(m, direction);
    float c = m.SqrLength() - radius * radius;
    if (b > 0 && c >= 0) return std::nullopt;  // outside (or on it) and pointing away
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    // The smaller root is the entry. A start on the surface may round to slightly below 0.
    float t = std::max(0.0f, -b - std::sqrt(disc));
    return ShapeHit{t, (origin + direction * t - center) / radius};
}

std::optional<ShapeHit> RaySphere(const WorldShape& s, Vec3 origin, Vec3 direction) {
    if ((origin - s.center).SqrLength() < s.radius * s.radius) return std::nullopt;
    return RaySphereEntry(s.center, s.radius, origin, direction);
}

// The ray is in the box from the last slab it enters to the first it leaves. With half-sizes of 1,
// a ray from x = -3 along +X enters at 2 and leaves at 4.
std::optional<ShapeHit> RayBox(const WorldShape& box, Vec3 origin, Vec3 direction) {
    Vec3 p = origin - box.center;
    bool inside = true;
    float enter = -INF, exit = INF, enterSign = 1;
    int enterAxis = -1;
    for (int i = 0; i < 3; i++) {
        float o = Vec3::Dot(p, box.axes[i]);
        float d = Vec3::Dot(direction, box.axes[i]);
        float h = Axis(box.half, i);
        // A start on a face is not inside, so it can still hit at distance 0.
        if (std::fabs(o) >= h) inside = false;
        if (std::fabs(d) < PARALLEL) {
            if (std::fabs(o) > h) return std::nullopt;
            continue;
        }
        float lo = (-h - o) / d, hi = (h - o) / d;
        if (lo > hi) std::swap(lo, hi);
        if (lo > enter) {
            enter = lo;
            enterAxis = i;
            // Moving along +axis meets the face on the negative side, whose normal points back
            // along -axis.
            enterSign = d > 0 ? -1.0f : 1.0f;
        }
        exit = std::min(exit, hi);
    }
    // A negative enter means that the box was entered behind the origin.
    if (inside || enterAxis < 0 || enter > exit || enter < 0) return std::nullopt;
    return ShapeHit{enter, box.axes[enterAxis] * enterSign};
}

// Takes the axis component out of ray and offset, which turns the tube into a circle and the
// problem into a quadratic in t. Only the side between the two ends counts.
std::optional<ShapeHit> RayCapsuleBody(const WorldShape& cap, Vec3 origin, Vec3 direction) {
    Vec3 ab = cap.segmentB - cap.segmentA;
    float length = ab.Length();
    if (length < 1e-6f) return std::nullopt;
    Vec3 axis = ab / length;
    Vec3 oa = origin - cap.segmentA;
    Vec3 dPerp = direction - axis * Vec3::Dot(direction, axis);
    Vec3 oPerp = oa - axis * Vec3::Dot(oa, axis);
    float a = dPerp.SqrLength(), b = Vec3::Dot(oPerp, dPerp), c = oPerp.SqrLength() - cap.radius * cap.radius;
    if (a < PARALLEL || c < 0) return std::nullopt;  // along the axis or within the tube: the caps decide
    float disc = b * b - a * c;
    if (disc < 0) return std::nullopt;
    float t = (-b - std::sqrt(disc)) / a;
    if (t < 0) return std::nullopt;
    Vec3 hit = origin + direction * t;
    float along = Vec3::Dot(hit - cap.segmentA, axis);
    // The infinite cylinder is hit beyond the core segment, where the end spheres decide.
    if (along < 0 || along > length) return std::nullopt;
    return ShapeHit{t, (hit - (cap.segmentA + axis * along)) / cap.radius};
}

std::optional<ShapeHit> RayCapsule(const WorldShape& cap, Vec3 origin, Vec3 direction) {
    Vec3 nearest = NearestOnSegment(cap.segmentA, cap.segmentB, origin);
    // Must come before the parts are tried: a ray starting within one end could otherwise enter
    // the sphere of the other and report a surface buried inside the capsule.
    if ((origin - nearest).SqrLength() < cap.radius * cap.radius) return std::nullopt;
    // The ray starts outside every part, so its first entry is the earliest entry of any part.
    std::optional<ShapeHit> best = RayCapsuleBody(cap, origin, direction);
    for (Vec3 end : {cap.segmentA, cap.segmentB}) {
        auto hit = RaySphereEntry(end, cap.radius, origin, direction);
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    }
    return best;
}

}  // namespace

// Writes out the columns of the rotation matrix, which needs a unit quaternion. A quarter turn
// about Z (z = w = 0.7071) turns X into (0,1,0) and Y into (-1,0,0).
void RotationAxes(Quat q, Vec3 (&axes)[3]) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    axes[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    axes[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    axes[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
}

RaySlab::RaySlab(Vec3 o, Vec3 d) : origin(o) {
    // The 0 is only a placeholder: Reaches does not use the inverse on an axis flagged parallel.
    // Both use the same threshold, so they agree.
    auto invert = [](float v) { return std::fabs(v) < RaySlab::PARALLEL ? 0.0f : 1 / v; };
    inverse = {invert(d.x), invert(d.y), invert(d.z)};
    for (int a = 0; a < 3; a++) parallel[a] = std::fabs(Axis(d, a)) < RaySlab::PARALLEL;
}

bool OverlapsSphere(const WorldShape& shape, Vec3 center, float radius) {
    float reach = radius + TOUCH_EPSILON;
    // Most finds of a wide search lie well inside it: the shape's centre settles those at once.
    if ((shape.center - center).SqrLength() <= reach * reach) return true;
    switch (shape.kind) {
        case ShapeKind::SPHERE: {
            float r = shape.radius + reach;
            return (center - shape.center).SqrLength() <= r * r;
        }
        case ShapeKind::BOX: return BoxDistanceSq(shape, center) <= reach * reach;
        case ShapeKind::CAPSULE:
            return CoreOverlapsSphere(shape.segmentA, shape.segmentB, shape.radius, center, radius);
    }
    return false;
}

bool Overlap(const WorldShape& first, const WorldShape& second) {
    // Sorting by kind halves the mixed pairs, and the code below relies on the order SPHERE, BOX,
    // CAPSULE in the enum.
    bool ordered = first.kind <= second.kind;
    const WorldShape& a = ordered ? first : second;
    const WorldShape& b = ordered ? second : first;
    if (a.kind == ShapeKind::SPHERE) return OverlapsSphere(b, a.center, a.radius);
    if (a.kind == ShapeKind::BOX && b.kind == ShapeKind::BOX) return BoxesOverlap(a, b);
    // From here on b is a capsule, since pairs with a sphere and pairs of boxes have returned.
    float reach = b.radius + TOUCH_EPSILON;
    if (a.kind == ShapeKind::BOX) return SegmentBoxDistanceSq(b.segmentA, b.segmentB, a) <= reach * reach;
    reach += a.radius;
    return SegmentSegmentDistanceSq(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= reach * reach;
}

std::optional<ShapeHit> Raycast(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance) {
    std::optional<ShapeHit> hit;
    switch (shape.kind) {
        case ShapeKind::SPHERE: hit = RaySphere(shape, origin, direction); break;
        case ShapeKind::BOX: hit = RayBox(shape, origin, direction); break;
        case ShapeKind::CAPSULE: hit = RayCapsule(shape, origin, direction); break;
    }
    // A hit exactly at maxDistance still counts.
    if (hit && hit->distance > maxDistance) return std::nullopt;
    return hit;
}

}  // namespace engine::shapes
