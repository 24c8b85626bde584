/*
 * Builds 4×4 transforms and applies them to points and directions. Vectors are columns and At
 * takes row, then column, so translation sits in column 3 and a * b applies b first. The builders
 * that set only some cells rely on a new Mat4 being the identity.
 */
#include "frontend/Mat4.h"

#include <cmath>

namespace frontend {

using engine::Quat;
using engine::Vec3;

Mat4 Mat4::Translation(Vec3 t) {
    Mat4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Rotation(Quat q) {
    // Columns are the rotated axes, so the matrix agrees with Quat * Vec3.
    Vec3 axes[3] = {q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}};
    Mat4 r;
    for (int c = 0; c < 3; c++) {
        r.At(0, c) = axes[c].x;
        r.At(1, c) = axes[c].y;
        r.At(2, c) = axes[c].z;
    }
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
}

Mat4 Mat4::Placement(Vec3 position, Quat rotation, Vec3 scale) {
    // Equals Translation * Rotation * Scale without the two products: scaling each rotated axis, a
    // column, stretches the object along its own axes before it is turned.
    Mat4 r = Rotation(rotation);
    for (int row = 0; row < 3; row++) {
        r.At(row, 0) *= scale.x;
        r.At(row, 1) *= scale.y;
        r.At(row, 2) *= scale.z;
    }
    r.At(0, 3) = position.x;
    r.At(1, 3) = position.y;
    r.At(2, 3) = position.z;
    return r;
}

Mat4 Mat4::Perspective(float verticalFovDegrees, float aspect, float near, float far) {
    float f = 1.0f / std::tan(verticalFovDegrees * engine::DEG2RAD * 0.5f);
    Mat4 r;
    r.m.fill(0);
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // Camera space already looks down +Z, as clip space does: no mirror, w = z.
    r.At(2, 2) = (far + near) / (far - near);
    // With near 1 and far 100, z = 1 gives (101 - 200) / 99 = -1 and z = 100 gives (10100 - 200) /
    // 99 = 100; divided by w = z, depth runs from -1 to 1.
    r.At(2, 3) = -2 * far * near / (far - near);
    r.At(3, 2) = 1;
    return r;
}

Mat4 Mat4::Orthographic(float width, float height) {
    Mat4 r;
    // With the -1 offset below, 0..width becomes -1..1: at width 800, x = 600 gives 0.5. An empty
    // size uses 1 to avoid dividing by zero.
    r.At(0, 0) = width > 0 ? 2 / width : 1;
    r.At(1, 1) = height > 0 ? 2 / height : 1;
    r.At(0, 3) = -1;
    r.At(1, 3) = -1;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; row++)
        for (int c = 0; c < 4; c++) {
            float sum = 0;
            for (int k = 0; k < 4; k++) sum += a.At(row, k) * b.At(k, c);
            r.At(row, c) = sum;
        }
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p, float* w) const {
    float out[4];
    for (int row = 0; row < 4; row++) out[row] = At(row, 0) * p.x + At(row, 1) * p.y + At(row, 2) * p.z + At(row, 3);
    // The returned point is not yet divided by w.
    if (w) *w = out[3];
    return {out[0], out[1], out[2]};
}

Vec3 Mat4::TransformDirection(Vec3 d) const {
    return {At(0, 0) * d.x + At(0, 1) * d.y + At(0, 2) * d.z, At(1, 0) * d.x + At(1, 1) * d.y + At(1, 2) * d.z,
            At(2, 0) * d.x + At(2, 1) * d.y + At(2, 2) * d.z};
}

float Mat4::Determinant3() const {
    return At(0, 0) * (At(1, 1) * At(2, 2) - At(1, 2) * At(2, 1)) -
           At(0, 1) * (At(1, 0) * At(2, 2) - At(1, 2) * At(2, 0)) +
           At(0, 2) * (At(1, 0) * At(2, 1) - At(1, 1) * At(2, 0));
}

Mat4 Mat4::NormalMatrix() const {
    float det = Determinant3();
    Mat4 r;
    if (std::fabs(det) < 1e-12f) return r;  // a flattened object: any normal will do
    float inv = 1 / det;
    // The inverse transpose is the cofactor matrix over the determinant.
    auto cof = [&](int row, int c) {
        // Wrapping the indices round builds the cofactor's sign in: row 0, column 1 gives At(1, 2)
        // * At(2, 0) - At(1, 0) * At(2, 2).
        int r0 = (row + 1) % 3, r1 = (row + 2) % 3, c0 = (c + 1) % 3, c1 = (c + 2) % 3;
        return At(r0, c0) * At(r1, c1) - At(r0, c1) * At(r1, c0);
    };
    for (int row = 0; row < 3; row++)
        for (int c = 0; c < 3; c++) r.At(row, c) = cof(row, c) * inv;
    return r;
}

}  // namespace frontend
