#pragma once
#include <cmath>
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace engine {

// An infinite plane: the points p with Dot(normal, p) + distance = 0.
struct Plane {
    Vec3 normal{0, 1, 0};  // unit length
    float distance = 0;

    Plane() = default;
    // The plane with unit normal `inNormal` through `inPoint`.
    Plane(Vec3 inNormal, Vec3 inPoint) : normal(inNormal.Normalized()), distance(-Vec3::Dot(normal, inPoint)) {}

    // Distance along `ray` to the plane; nothing when the ray is parallel to it
    // or the plane lies behind the ray's origin.
    std::optional<float> Raycast(const Ray& ray) const {
        float facing = Vec3::Dot(ray.direction, normal);
        if (std::fabs(facing) < 1e-6f) return std::nullopt;
        float enter = -(Vec3::Dot(ray.origin, normal) + distance) / facing;
        if (enter <= 0) return std::nullopt;
        return enter;
    }
};

}  // namespace engine
