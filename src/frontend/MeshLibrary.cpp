#include "frontend/MeshLibrary.h"

#include <cmath>

namespace frontend {
namespace {

using engine::Vec3;

constexpr float PI = 3.14159265358979f;

// One point of a profile that is turned around the Y axis: distance from the
// axis, height, and the normal's outward and upward parts.
struct ProfilePoint {
    float radius, y, normalOut, normalUp;
};

void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 pa = mesh.vertices[a].position, pb = mesh.vertices[b].position, pc = mesh.vertices[c].position;
    Vec3 face = Vec3::Cross(pb - pa, pc - pa);
    if (face.SqrLength() < 1e-14f) return;  // pole triangles collapse to a line
    Vec3 normal = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
    // Generated in any order; turned here so every triangle winds outward.
    if (Vec3::Dot(face, normal) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

struct Detail {
    int segments, rings;
};

Detail DetailOf(MeshLibrary::DETAIL detail) {
    if (detail == MeshLibrary::DETAIL::COARSE) return {MeshLibrary::COARSE_SEGMENTS, MeshLibrary::COARSE_RINGS};
    if (detail == MeshLibrary::DETAIL::MEDIUM) return {MeshLibrary::MEDIUM_SEGMENTS, MeshLibrary::MEDIUM_RINGS};
    if (detail == MeshLibrary::DETAIL::TINY) return {MeshLibrary::TINY_SEGMENTS, MeshLibrary::TINY_RINGS};
    return {MeshLibrary::SEGMENTS, MeshLibrary::RINGS};
}

// Turns a strip of profile points around Y into rings joined by quads.
void Revolve(MeshData& mesh, const std::vector<ProfilePoint>& strip, int segments) {
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    const uint32_t perRing = static_cast<uint32_t>(segments) + 1;  // the seam vertex repeats
    for (const ProfilePoint& p : strip)
        for (int s = 0; s <= segments; s++) {
            float phi = 2 * PI * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(phi), sn = std::sin(phi);
            Vec3 normal = Vec3{p.normalOut * c, p.normalUp, p.normalOut * sn}.Normalized();
            mesh.vertices.push_back({{p.radius * c, p.y, p.radius * sn}, normal});
        }
    for (uint32_t ring = 0; ring + 1 < strip.size(); ring++)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); s++) {
            uint32_t a = first + ring * perRing + s, b = a + 1, c = a + perRing, d = c + 1;
            AddTriangle(mesh, a, c, d);
            AddTriangle(mesh, a, d, b);
        }
}

// Half an ellipsoid of radius 0.5 across and `height` tall, from the pole to the equator.
std::vector<ProfilePoint> Dome(float centreY, float height, bool top, int rings) {
    std::vector<ProfilePoint> strip;
    const int steps = rings / 2;
    for (int i = 0; i <= steps; i++) {
        float theta = 0.5f * PI * static_cast<float>(top ? i : steps - i) / static_cast<float>(steps);
        float out = std::sin(theta), up = std::cos(theta) * (top ? 1.0f : -1.0f);
        // The normal of an ellipsoid scales each axis by the inverse radius.
        strip.push_back({0.5f * out, centreY + height * up, out / 0.5f, up / height});
    }
    return strip;
}

}  // namespace

MeshData MeshLibrary::Build(engine::PRIMITIVE primitive, DETAIL detail) {
    switch (primitive) {
        case engine::PRIMITIVE::CUBE: return Cube();
        case engine::PRIMITIVE::SPHERE: return Sphere(detail);
        case engine::PRIMITIVE::CYLINDER: return Cylinder(detail);
        case engine::PRIMITIVE::CAPSULE: return Capsule(detail);
        case engine::PRIMITIVE::QUAD: return Quad();
        case engine::PRIMITIVE::PLANE: return Plane();
    }
    return Cube();
}

MeshData MeshLibrary::Cube() {
    // Each face: normal n and two axes u, v with u × v = n.
    const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                              {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                              {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    MeshData mesh;
    for (const auto& f : faces) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        for (Vec3 corner : {-1 * u - v, u - v, u + v, v - u}) mesh.vertices.push_back({(n + corner) * 0.5f, n});
        AddTriangle(mesh, base, base + 1, base + 2);
        AddTriangle(mesh, base, base + 2, base + 3);
    }
    return mesh;
}

MeshData MeshLibrary::Sphere(DETAIL detail) {
    const Detail d = DetailOf(detail);
    MeshData mesh;
    std::vector<ProfilePoint> strip = Dome(0, 0.5f, true, d.rings);
    std::vector<ProfilePoint> lower = Dome(0, 0.5f, false, d.rings);
    strip.insert(strip.end(), lower.begin() + 1, lower.end());  // the equator once
    Revolve(mesh, strip, d.segments);
    return mesh;
}

MeshData MeshLibrary::Cylinder(DETAIL detail) {
    const int segments = DetailOf(detail).segments;
    MeshData mesh;
    Revolve(mesh, {{0, 0.5f, 0, 1}, {0.5f, 0.5f, 0, 1}}, segments);
    Revolve(mesh, {{0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 0}}, segments);
    Revolve(mesh, {{0.5f, -0.5f, 0, -1}, {0, -0.5f, 0, -1}}, segments);
    return mesh;
}

MeshData MeshLibrary::Capsule(DETAIL detail) {
    const Detail d = DetailOf(detail);
    // The usual capsule proportions (caps a quarter of the height each), fit to height 1.
    MeshData mesh;
    std::vector<ProfilePoint> strip = Dome(0.25f, 0.25f, true, d.rings);
    std::vector<ProfilePoint> lower = Dome(-0.25f, 0.25f, false, d.rings);
    strip.insert(strip.end(), lower.begin(), lower.end());  // both equators: the straight side between them
    Revolve(mesh, strip, d.segments);
    return mesh;
}

MeshData MeshLibrary::Quad() {
    MeshData mesh;
    mesh.closed = false;
    const Vec3 n{0, 0, 1};
    for (Vec3 p : {Vec3{-0.5f, -0.5f, 0}, Vec3{0.5f, -0.5f, 0}, Vec3{0.5f, 0.5f, 0}, Vec3{-0.5f, 0.5f, 0}})
        mesh.vertices.push_back({p, n});
    AddTriangle(mesh, 0, 1, 2);
    AddTriangle(mesh, 0, 2, 3);
    return mesh;
}

MeshData MeshLibrary::Plane() {
    MeshData mesh;
    mesh.closed = false;
    const Vec3 n{0, 1, 0};
    for (Vec3 p : {Vec3{-5, 0, -5}, Vec3{5, 0, -5}, Vec3{5, 0, 5}, Vec3{-5, 0, 5}}) mesh.vertices.push_back({p, n});
    AddTriangle(mesh, 0, 1, 2);
    AddTriangle(mesh, 0, 2, 3);
    return mesh;
}

}  // namespace frontend
