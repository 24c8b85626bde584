#include "frontend/MeshBatcher.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

struct Placed {
    size_t slot;
    bool mirrored;
    bool visible;  // scaled flat to nothing otherwise
};

bool Round(engine::PRIMITIVE p) {
    return p == engine::PRIMITIVE::SPHERE || p == engine::PRIMITIVE::CYLINDER || p == engine::PRIMITIVE::CAPSULE;
}

// Few pixels on the screen: the object lies wholly in front of the camera and its longest side is short there.
bool Small(const MeshItem& item, const CameraView& view) {
    const Mat4& m = item.model;
    float extent = 0;
    for (int c = 0; c < 3; c++)
        extent = std::max(extent, engine::Vec3{m.At(0, c), m.At(1, c), m.At(2, c)}.Length());
    const float depth = view.Depth({m.At(0, 3), m.At(1, 3), m.At(2, 3)});
    return depth > extent && extent * view.PixelsPerUnit(depth) <= MeshBatcher::COARSE_PIXELS;
}

Placed Classify(const MeshItem& item, const CameraView* view) {
    float det = item.model.Determinant3();
    const bool coarse = view && Round(item.mesh) && Small(item, *view);
    return {MeshBatcher::SlotOf(item.mesh, coarse ? MeshLibrary::DETAIL::COARSE : MeshLibrary::DETAIL::FULL), det < 0,
            std::fabs(det) > 1e-12f};
}

MeshInstance InstanceOf(const MeshItem& item) {
    MeshInstance instance{};
    for (size_t i = 0; i < 16; i++) instance.model[i] = item.model.m[i];
    const Mat4 normal = item.model.NormalMatrix();
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < 3; r++) instance.normal[c * 3 + r] = normal.At(r, c);
    instance.color[0] = item.color.r;
    instance.color[1] = item.color.g;
    instance.color[2] = item.color.b;
    instance.color[3] = engine::Clamp01(item.color.a);
    instance.emissive = item.emissive ? 1.0f : 0.0f;
    return instance;
}

}  // namespace

const std::array<MeshBatcher::Mesh, MeshBatcher::MESH_KINDS>& MeshBatcher::Meshes() {
    using P = engine::PRIMITIVE;
    constexpr auto FULL = MeshLibrary::DETAIL::FULL, COARSE = MeshLibrary::DETAIL::COARSE;
    static const std::array<Mesh, MESH_KINDS> MESHES = {{{P::CUBE, FULL},
                                                        {P::SPHERE, FULL},
                                                        {P::CYLINDER, FULL},
                                                        {P::CAPSULE, FULL},
                                                        {P::QUAD, FULL},
                                                        {P::PLANE, FULL},
                                                        {P::SPHERE, COARSE},
                                                        {P::CYLINDER, COARSE},
                                                        {P::CAPSULE, COARSE}}};
    return MESHES;
}

size_t MeshBatcher::SlotOf(engine::PRIMITIVE primitive, MeshLibrary::DETAIL detail) {
    const auto& meshes = Meshes();
    for (size_t slot = 0; slot < MESH_KINDS; slot++)
        if (meshes[slot].primitive == primitive && meshes[slot].detail == detail) return slot;
    if (detail != MeshLibrary::DETAIL::FULL) return SlotOf(primitive);  // only round shapes have a coarse mesh
    return 0;                                                          // an unknown primitive draws as a cube
}

void MeshBatcher::Build(const SceneFrame& frame, const CameraView* view) {
    instances.clear();
    opaque.clear();
    blended.clear();
    for (auto& bucket : buckets) bucket.clear();

    // Batches go out in the order their first mesh comes in the scene: where two
    // surfaces meet at one depth, the one the scene lists first still shows.
    order.clear();
    for (size_t index : frame.opaque) {
        Placed p = Classify(frame.meshes[index], view);
        if (!p.visible) continue;
        std::vector<size_t>& bucket = buckets[p.slot * 2 + (p.mirrored ? 1 : 0)];
        if (bucket.empty()) order.push_back(p.slot * 2 + (p.mirrored ? 1 : 0));
        bucket.push_back(index);
    }
    for (size_t b : order) {
        MeshBatch batch{b / 2, b % 2 == 1, instances.size(), buckets[b].size(), buckets[b].size()};
        for (size_t index : buckets[b]) instances.push_back(InstanceOf(frame.meshes[index]));
        opaque.push_back(batch);
    }

    bool afterMesh = false;  // the previous blended item was a mesh: a run may go on
    for (const BlendedItem& item : frame.blended) {
        if (item.kind != BlendedItem::KIND::MESH) {
            afterMesh = false;
            continue;
        }
        const MeshItem& mesh = frame.meshes[item.index];
        Placed p = Classify(mesh, view);
        const bool joins = afterMesh && (!p.visible || (blended.back().slot == p.slot && blended.back().mirrored == p.mirrored));
        if (!joins) blended.push_back({p.slot, p.mirrored, instances.size(), 0, 0});
        MeshBatch& batch = blended.back();
        batch.items++;
        if (p.visible) {
            instances.push_back(InstanceOf(mesh));
            batch.count++;
        }
        afterMesh = true;
    }
}

}  // namespace frontend
