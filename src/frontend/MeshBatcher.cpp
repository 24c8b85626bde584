#include "frontend/MeshBatcher.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "frontend/Frustum.h"

namespace frontend {
namespace {

// The coarsest first: the first whose size a shape's curve stays within is drawn.
constexpr std::pair<float, MeshLibrary::DETAIL> LOWER_DETAILS[] = {
    {MeshBatcher::TINY_PIXELS, MeshLibrary::DETAIL::TINY},
    {MeshBatcher::COARSE_PIXELS, MeshLibrary::DETAIL::COARSE},
    {MeshBatcher::MEDIUM_PIXELS, MeshLibrary::DETAIL::MEDIUM},
};

struct Placed {
    size_t slot;
    bool mirrored;
    bool visible;  // neither scaled flat to nothing nor out of the camera's sight
    float depth;   // of its centre in front of the camera
};

bool Round(engine::PRIMITIVE p) {
    return p == engine::PRIMITIVE::SPHERE || p == engine::PRIMITIVE::CYLINDER || p == engine::PRIMITIVE::CAPSULE;
}

}  // namespace

struct MeshBatcher::Sight {
    const CameraView& view;
    Frustum frustum;
};

namespace {

Placed Classify(const MeshItem& item, const MeshBatcher::Sight* sight) {
    const Mat4& m = item.model;
    const float det = m.Determinant3();
    Placed p{MeshBatcher::SlotOf(item.mesh), det<0, std::fabs(det)> 1e-12f, 0};
    if (!sight || !p.visible) return p;
    float side[3];
    for (int c = 0; c < 3; c++) side[c] = engine::Vec3{m.At(0, c), m.At(1, c), m.At(2, c)}.Length();
    const engine::Vec3 centre{m.At(0, 3), m.At(1, 3), m.At(2, 3)};
    // The primitives fill the unit cube but for the flat plane, ten units across. The sum of
    // the half sides holds every corner even under a parent's shear.
    const float radius =
        item.mesh == engine::PRIMITIVE::PLANE ? 5.0f * (side[0] + side[2]) : 0.5f * (side[0] + side[1] + side[2]);
    p.visible = sight->frustum.Sees(centre, radius);
    p.depth = sight->view.Depth(centre);
    // The part of a round shape that is curved: across for all three, along Y as well for a
    // sphere and a capsule's caps (each a quarter of its height, so half of it across both).
    float curved = std::max(side[0], side[2]);
    if (item.mesh == engine::PRIMITIVE::SPHERE) curved = std::max(curved, side[1]);
    if (item.mesh == engine::PRIMITIVE::CAPSULE) curved = std::max(curved, side[1] * 0.5f);
    // Few pixels on the screen: wholly in front of the camera and its curve short there.
    if (!Round(item.mesh) || p.depth <= radius) return p;
    const float pixels = curved * sight->view.PixelsPerUnit(p.depth);
    for (const auto& [most, detail] : LOWER_DETAILS)
        if (pixels <= most) {
            p.slot = MeshBatcher::SlotOf(item.mesh, detail);
            break;
        }
    return p;
}

MeshInstance InstanceOf(const MeshItem& item) {
    MeshInstance instance{};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) instance.rows[r * 4 + c] = item.model.At(r, c);
    instance.color[0] = item.color.r;
    instance.color[1] = item.color.g;
    instance.color[2] = item.color.b;
    // The shader's shading rides on the alpha: 0 lit, 1 lighting itself, 2 a blob shadow.
    const float shading = item.shadow ? 2.0f : item.emissive ? 1.0f : 0.0f;
    instance.color[3] = engine::Clamp01(item.color.a) + shading * MeshInstance::LIGHT_FLAG;
    return instance;
}

}  // namespace

const std::array<MeshBatcher::Mesh, MeshBatcher::MESH_KINDS>& MeshBatcher::Meshes() {
    using P = engine::PRIMITIVE;
    constexpr auto FULL = MeshLibrary::DETAIL::FULL, MEDIUM = MeshLibrary::DETAIL::MEDIUM,
                   COARSE = MeshLibrary::DETAIL::COARSE, TINY = MeshLibrary::DETAIL::TINY;
    static const std::array<Mesh, MESH_KINDS> MESHES = {{{P::CUBE, FULL},
                                                         {P::SPHERE, FULL},
                                                         {P::CYLINDER, FULL},
                                                         {P::CAPSULE, FULL},
                                                         {P::QUAD, FULL},
                                                         {P::PLANE, FULL},
                                                         {P::SPHERE, MEDIUM},
                                                         {P::CYLINDER, MEDIUM},
                                                         {P::CAPSULE, MEDIUM},
                                                         {P::SPHERE, COARSE},
                                                         {P::CYLINDER, COARSE},
                                                         {P::CAPSULE, COARSE},
                                                         {P::SPHERE, TINY},
                                                         {P::CYLINDER, TINY},
                                                         {P::CAPSULE, TINY}}};
    return MESHES;
}

size_t MeshBatcher::SlotOf(engine::PRIMITIVE primitive, MeshLibrary::DETAIL detail) {
    const auto& meshes = Meshes();
    for (size_t slot = 0; slot < MESH_KINDS; slot++)
        if (meshes[slot].primitive == primitive && meshes[slot].detail == detail) return slot;
    if (detail != MeshLibrary::DETAIL::FULL) return SlotOf(primitive);  // only round shapes have coarser meshes
    return 0;                                                           // an unknown primitive draws as a cube
}

void MeshBatcher::Build(const SceneFrame& frame, const CameraView* view) {
    std::optional<Sight> sight;
    if (view) sight.emplace(Sight{*view, Frustum(view->ViewProjection())});
    const Sight* seen = sight ? &*sight : nullptr;
    instances.clear();
    opaque.clear();
    blended.clear();
    for (auto& bucket : buckets) bucket.clear();

    // Batches go out in the order their first mesh comes in the scene, so most
    // surfaces that meet at one depth settle the tie as they did drawn one by one.
    order.clear();
    for (size_t index : frame.opaque) {
        Placed p = Classify(frame.meshes[index], seen);
        if (!p.visible) continue;
        std::vector<Entry>& bucket = buckets[p.slot * 2 + (p.mirrored ? 1 : 0)];
        if (bucket.empty()) order.push_back(p.slot * 2 + (p.mirrored ? 1 : 0));
        bucket.push_back({p.depth, index});
    }
    for (size_t b : order) {
        std::vector<Entry>& bucket = buckets[b];
        // Nearest first: what lies behind fails the depth test before it is shaded.
        std::stable_sort(bucket.begin(), bucket.end(),
                         [](const Entry& x, const Entry& y) { return x.depth < y.depth; });
        opaque.push_back({b / 2, b % 2 == 1, instances.size(), bucket.size(), bucket.size()});
        for (const Entry& entry : bucket) instances.push_back(InstanceOf(frame.meshes[entry.index]));
    }

    bool afterMesh = false;  // the previous blended item was a mesh: a run may go on
    for (const BlendedItem& item : frame.blended) {
        if (item.kind != BlendedItem::KIND::MESH) {
            afterMesh = false;
            continue;
        }
        const MeshItem& mesh = frame.meshes[item.index];
        Placed p = Classify(mesh, seen);
        const bool joins =
            afterMesh && (!p.visible || (blended.back().slot == p.slot && blended.back().mirrored == p.mirrored));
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
