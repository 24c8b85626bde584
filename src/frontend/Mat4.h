#pragma once
#include <array>

#include "engine/core/Math.h"

namespace frontend {

// A 4 × 4 matrix in column-major order, as OpenGL reads it: m[column * 4 + row].
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    float At(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
    const float* Data() const { return m.data(); }

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(engine::Vec3 t);
    static Mat4 Rotation(engine::Quat q);
    static Mat4 Scale(engine::Vec3 s);
    // Translation · rotation · scale: the engine's world placement of an object.
    static Mat4 Placement(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale);
    // Camera space (left-handed, +Z forward) to clip space: depth -1 at `near`, +1 at `far`.
    static Mat4 Perspective(float verticalFovDegrees, float aspect, float near, float far);
    // Pixels with the origin bottom-left to clip space; depth passes through.
    static Mat4 Orthographic(float width, float height);

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    // Transforms the point (x, y, z, 1); the result's w is returned in `w`.
    engine::Vec3 TransformPoint(engine::Vec3 p, float* w = nullptr) const;
    engine::Vec3 TransformDirection(engine::Vec3 d) const;
    // The inverse transpose of the upper 3 × 3, for normals under non-uniform scale.
    Mat4 NormalMatrix() const;
    float Determinant3() const;
};

}  // namespace frontend
