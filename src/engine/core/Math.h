/*
 * Supplies small value types for vectors, colours and rotations, passed by copy, plus a few scalar
 * helpers. The binary operators build new values, and += and -= assign such a result back to their
 * left side. The inline arithmetic follows plain float rules, so a zero divisor or a NaN carries
 * through to the result.
 */
#pragma once
#include <cmath>

namespace engine {

constexpr float DEG2RAD = 3.14159265358979f / 180.0f;
constexpr float RAD2DEG = 180.0f / 3.14159265358979f;

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    // Exact comparison without a tolerance: 0 equals -0, and a vector holding a NaN is unequal
    // even to itself.
    friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: X cross Y gives (0, 0, 1), and swapping the operands flips the sign.
    static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // t is not clamped: from 0 to 10, t = 1.5 gives 15.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // Unsigned angle in degrees between two directions.
    static float Angle(Vec3 a, Vec3 b);
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Skips the square root; compare it with a squared distance, as the sphere queries do with
    // reach * reach.
    float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
};

// Rotation as a unit quaternion. Euler angles are degrees applied Z, then X,
// then Y (R = Ry * Rx * Rz), left-handed with +Y up and +Z forward.
struct Quat {
    // The defaults form the identity rotation, which is why Identity() can return {}.
    float x = 0, y = 0, z = 0, w = 1;

    static Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(Vec3 degrees);
    // Turns +Z toward `forward` with `up` as the up hint.
    static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
    static Quat Slerp(Quat a, Quat b, float t);
    // For unit quaternions 1 means the same rotation, and so does -1, since q and -q turn vectors
    // alike.
    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Each angle in [0, 360).
    Vec3 EulerAngles() const;
    // The conjugate equals the inverse only at unit length; normalize first if the length may have
    // drifted.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
    friend Quat operator*(Quat a, Quat b);
    friend Vec3 operator*(Quat q, Vec3 v);
};

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Repeat(float t, float length);
float LerpUnclamped(float a, float b, float t);

}  // namespace engine
