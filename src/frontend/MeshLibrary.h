#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace frontend {

struct MeshVertex {
    engine::Vec3 position;
    engine::Vec3 normal;
};

// Triangles with outward normals; each triangle's (b - a) × (c - a) points outward.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    bool closed = true;  // a solid: its back faces can be culled
};

// The engine's primitive meshes, generated in code. Every solid fills the unit
// cube around the origin, as the content's parts are sized (a part's scale is its
// extent): cube, sphere, cylinder and capsule span -0.5..0.5 on each axis (the
// latter two stand along Y); the quad spans -0.5..0.5 in XY facing +Z (so an
// object turned to look at the camera shows it); the plane spans -5..5 in XZ
// facing up. Quad and plane are drawn from both sides.
class MeshLibrary {
public:
    static constexpr int SEGMENTS = 24;  // around a round shape
    static constexpr int RINGS = 12;     // pole to pole of a sphere
    // A round shape a few pixels across: a software renderer spends most of a
    // crowd's frame on vertices, and at that size the outline stays within half a pixel.
    static constexpr int COARSE_SEGMENTS = 8;
    static constexpr int COARSE_RINGS = 4;
    // Between the two: a shape a couple of dozen pixels across, such as a zombie's
    // head in a horde, with a quarter of the full mesh's vertices.
    static constexpr int MEDIUM_SEGMENTS = 12;
    static constexpr int MEDIUM_RINGS = 6;
    // A shape two or three pixels across, such as a far zombie's eye: a sphere
    // becomes eight triangles.
    static constexpr int TINY_SEGMENTS = 4;
    static constexpr int TINY_RINGS = 2;
    enum class DETAIL { FULL, MEDIUM, COARSE, TINY };

    static MeshData Build(engine::PRIMITIVE primitive, DETAIL detail = DETAIL::FULL);
    static MeshData Cube();
    static MeshData Sphere(DETAIL detail = DETAIL::FULL);
    static MeshData Cylinder(DETAIL detail = DETAIL::FULL);
    static MeshData Capsule(DETAIL detail = DETAIL::FULL);
    static MeshData Quad();
    static MeshData Plane();
};

}  // namespace frontend
