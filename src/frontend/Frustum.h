#pragma once
#include <array>

#include "engine/core/Math.h"
#include "frontend/Mat4.h"

namespace frontend {

// The six planes of what a camera sees, from its view-projection (each plane's
// inside is where a·x + b·y + c·z + d ≥ 0).
class Frustum {
public:
    explicit Frustum(const Mat4& vp) {
        for (int i = 0; i < 3; i++)
            for (float sign : {1.0f, -1.0f}) {
                Plane& p = planes[static_cast<size_t>(i * 2 + (sign > 0 ? 0 : 1))];
                p.normal = {vp.At(3, 0) + sign * vp.At(i, 0), vp.At(3, 1) + sign * vp.At(i, 1),
                            vp.At(3, 2) + sign * vp.At(i, 2)};
                p.d = vp.At(3, 3) + sign * vp.At(i, 3);
                p.length = p.normal.Length();
            }
    }
    // Whether any of the sphere at `centre` of `radius` may be in sight.
    bool Sees(engine::Vec3 centre, float radius) const {
        for (const Plane& p : planes)
            if (engine::Vec3::Dot(p.normal, centre) + p.d < -radius * p.length) return false;
        return true;
    }

private:
    struct Plane {
        engine::Vec3 normal;
        float d = 0, length = 1;
    };
    std::array<Plane, 6> planes;
};

}  // namespace frontend
