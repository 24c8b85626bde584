#pragma once
#include <cmath>
#include <limits>

#include "engine/physics/WorldShape.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// A ray's slab test against boxes, held ready for the many boxes of one query: with
// SSE all three axes at once, else one at a time. Both forms work out the same entry
// and exit distances as RaySlab::Reaches (no NaN can arise: bounds and origin are
// finite, and so is every inverse), so both rule out exactly what it rules out.
class RayBoxTest {
public:
    // As RaySlab(origin, direction) would prepare it.
    RayBoxTest(Vec3 origin, Vec3 direction);

    // Where the ray (a line: distances may be negative) enters and leaves `box`;
    // false when it runs beside the box along an axis it is parallel to.
    bool Span(const Aabb& box, float& enter, float& exit) const;
    // RaySlab::Reaches: whether the ray meets the bounds no farther than maxDistance.
    bool Reaches(const Aabb& box, float maxDistance) const {
        float enter, exit;
        if (!Span(box, enter, exit)) return false;
        float slack = 1e-5f * (1 + std::fabs(enter));
        return (enter <= exit + slack) & (exit >= -slack) & (enter <= maxDistance + slack);
    }
    // Reaches with ten times its slack and more, for a box around many bounds: whatever
    // Reaches lets through for one of them, this lets through for the box.
    bool MayReach(const Aabb& box, float maxDistance) const {
        float enter, exit;
        if (!Span(box, enter, exit)) return false;
        float slack = 1e-4f * (1 + std::fabs(enter) + std::fabs(exit)) + 1e-3f;
        return (enter <= exit + slack) & (exit >= -slack) & (enter <= maxDistance + slack);
    }

#if defined(__SSE2__)
    // The ray's lanes: x, y, z and a spare.
    __m128 Origin() const { return origin; }
    __m128 Inverse() const { return inverse; }
    __m128 Flat() const { return flat; }
#else
    const shapes::RaySlab& Slab() const { return slab; }
#endif

private:
#if defined(__SSE2__)
    __m128 origin;
    __m128 inverse;    // 0 on parallel axes and in the unused fourth lane
    __m128 flat;       // all bits set on parallel axes and in the fourth lane
    int parallelBits;  // the parallel axes, a bit each (fourth lane never)
#else
    shapes::RaySlab slab;
#endif
};

#if defined(__SSE2__)

// The three divisions at once, each rounded as RaySlab's own.
inline RayBoxTest::RayBoxTest(Vec3 o, Vec3 direction) {
    origin = _mm_setr_ps(o.x, o.y, o.z, 0);
    const __m128 d = _mm_setr_ps(direction.x, direction.y, direction.z, 0);
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), d);
    flat = _mm_cmplt_ps(magnitude, _mm_set1_ps(shapes::RaySlab::PARALLEL));  // the spare lane too: 0 is below
    parallelBits = _mm_movemask_ps(flat) & 7;
    // The spare lane divides by 1, not 0, and is masked to 0 with the parallel axes.
    const __m128 divisor = _mm_or_ps(_mm_and_ps(flat, _mm_set1_ps(1)), _mm_andnot_ps(flat, d));
    inverse = _mm_andnot_ps(flat, _mm_div_ps(_mm_set1_ps(1), divisor));
}

[[gnu::always_inline]] inline bool RayBoxTest::Span(const Aabb& b, float& enter, float& exit) const {
    static_assert(sizeof(Aabb) == 6 * sizeof(float), "min and max are six packed floats");
    // Two loads within the box's own 24 bytes: min.xyz max.x, then min.z max.xyz.
    const __m128 lo = _mm_loadu_ps(&b.min.x);
    const __m128 upper = _mm_loadu_ps(&b.min.z);
    const __m128 hi = _mm_shuffle_ps(upper, upper, _MM_SHUFFLE(3, 3, 2, 1));
    const int beside = _mm_movemask_ps(_mm_or_ps(_mm_cmplt_ps(origin, lo), _mm_cmpgt_ps(origin, hi)));
    const __m128 t1 = _mm_mul_ps(_mm_sub_ps(lo, origin), inverse);
    const __m128 t2 = _mm_mul_ps(_mm_sub_ps(hi, origin), inverse);
    const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 neg = _mm_set1_ps(-std::numeric_limits<float>::infinity());
    // Parallel axes (and the spare lane) bound nothing.
    __m128 near = _mm_or_ps(_mm_and_ps(flat, neg), _mm_andnot_ps(flat, _mm_min_ps(t1, t2)));
    __m128 far = _mm_or_ps(_mm_and_ps(flat, inf), _mm_andnot_ps(flat, _mm_max_ps(t1, t2)));
    near = _mm_max_ps(near, _mm_shuffle_ps(near, near, _MM_SHUFFLE(2, 3, 0, 1)));
    far = _mm_min_ps(far, _mm_shuffle_ps(far, far, _MM_SHUFFLE(2, 3, 0, 1)));
    near = _mm_max_ss(near, _mm_movehl_ps(near, near));
    far = _mm_min_ss(far, _mm_movehl_ps(far, far));
    enter = _mm_cvtss_f32(near);
    exit = _mm_cvtss_f32(far);
    return (beside & parallelBits) == 0;
}

#else

inline RayBoxTest::RayBoxTest(Vec3 o, Vec3 direction) : slab(o, direction) {}

inline bool RayBoxTest::Span(const Aabb& b, float& enter, float& exit) const {
    enter = -std::numeric_limits<float>::infinity();
    exit = std::numeric_limits<float>::infinity();
    bool outside = false;
    auto axis = [&](bool flat, float o, float lo, float hi, float inv) {
        if (flat) {
            outside |= (o < lo) | (o > hi);
            return;
        }
        float t1 = (lo - o) * inv, t2 = (hi - o) * inv;
        enter = std::max(enter, std::min(t1, t2));
        exit = std::min(exit, std::max(t1, t2));
    };
    axis(slab.parallel[0], slab.origin.x, b.min.x, b.max.x, slab.inverse.x);
    axis(slab.parallel[1], slab.origin.y, b.min.y, b.max.y, slab.inverse.y);
    axis(slab.parallel[2], slab.origin.z, b.min.z, b.max.z, slab.inverse.z);
    return !outside;
}

#endif

}  // namespace engine
