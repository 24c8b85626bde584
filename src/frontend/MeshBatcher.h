#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "frontend/CameraView.h"
#include "frontend/MeshLibrary.h"
#include "frontend/SceneCollector.h"

namespace frontend {

// What one mesh instance hands the GPU, read by the mesh shader as TEXELS texels
// of a float texture (see SceneRenderer): the top three rows of its placement
// (the last is always 0 0 0 1; the shader turns normals by the rows' cofactors),
// and its colour, whose last value is the alpha plus LIGHT_FLAG times its shading
// (0 lit, 1 lighting itself, 2 a blob shadow).
struct MeshInstance {
    static constexpr int TEXELS = 4;
    static constexpr float LIGHT_FLAG = 2;
    float rows[12];
    float color[4];

    int Shading() const { return static_cast<int>(color[3] / LIGHT_FLAG); }
    float Alpha() const { return color[3] - LIGHT_FLAG * static_cast<float>(Shading()); }
    bool Emissive() const { return Shading() == 1; }
    bool Shadow() const { return Shading() == 2; }
};
static_assert(sizeof(MeshInstance) == MeshInstance::TEXELS * 4 * sizeof(float));

// A run of instances of one mesh with one winding, drawn by one call.
struct MeshBatch {
    size_t slot = 0;        // which mesh: MeshBatcher::SlotOf
    bool mirrored = false;  // a mirroring scale flips which side faces the camera
    size_t first = 0;       // into the instance list
    size_t count = 0;
    size_t items = 0;  // blended items the run spans (skipped ones included)
};

// Turns a frame's meshes into instanced batches. Opaque meshes are grouped by
// primitive and winding (the depth buffer hides their order but for ties);
// blended meshes keep their back-to-front order, so only neighbours in that
// order join one batch. Round shapes that stand only a few dozen pixels tall on
// the screen take a coarser mesh, the smaller the coarser.
class MeshBatcher {
public:
    static constexpr size_t PRIMITIVES = 6;
    // And sphere, cylinder and capsule at each lower detail.
    static constexpr size_t MESH_KINDS = PRIMITIVES + 9;
    // Across its curve on the screen, at most: with its segments each keeps the
    // outline within half a pixel of the true curve.
    static constexpr float MEDIUM_PIXELS = 28;
    static constexpr float COARSE_PIXELS = 12;
    static constexpr float TINY_PIXELS = 3;

    struct Mesh {
        engine::PRIMITIVE primitive;
        MeshLibrary::DETAIL detail;
    };
    // Every mesh the batches draw, by slot.
    static const std::array<Mesh, MESH_KINDS>& Meshes();
    static size_t SlotOf(engine::PRIMITIVE primitive, MeshLibrary::DETAIL detail = MeshLibrary::DETAIL::FULL);

    // Fills the instance list and the batches of `frame`. With a `view`, meshes
    // out of its sight are left out and small round ones drawn coarse.
    void Build(const SceneFrame& frame, const CameraView* view = nullptr);

    struct Sight;  // what the view sees, worked out once a frame

    const std::vector<MeshInstance>& Instances() const { return instances; }
    const std::vector<MeshBatch>& Opaque() const { return opaque; }
    // One batch per run of neighbouring blended meshes, in the blended list's order.
    const std::vector<MeshBatch>& Blended() const { return blended; }

private:
    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> opaque, blended;
    struct Entry {
        float depth;
        size_t index;  // into the frame's meshes
    };
    std::array<std::vector<Entry>, MESH_KINDS * 2> buckets;  // opaque meshes by primitive and winding
    std::vector<size_t> order;                               // buckets by their first mesh
};

}  // namespace frontend
