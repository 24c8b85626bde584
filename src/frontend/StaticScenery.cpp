/*
 * Turns the object tree under a StaticBatch mark into one list of world-space vertices and
 * indices, and keeps the result per mark. Find looks the mark up and, at first sight or after its
 * placement changed, calls Merge, whose Merger walks the tree depth first and bakes placement and
 * colour into the vertices. One part that cannot be merged fails the whole group, and that outcome
 * is kept too, so the tree is not walked again until the mark moves. Only the mark's own placement
 * is compared: a change further down does not start a merge.
 */
#include "frontend/StaticScenery.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "frontend/MeshLibrary.h"

namespace frontend {
namespace {

using engine::Vec3;

// Each primitive is built on first use and kept in static storage, so the returned reference stays
// valid. The modulo keeps the index within the six slots.
const MeshData& Primitive(engine::PRIMITIVE primitive) {
    static std::array<std::optional<MeshData>, 6> built;
    auto& slot = built[static_cast<size_t>(primitive) % built.size()];
    if (!slot) slot = MeshLibrary::Build(primitive);
    return *slot;
}

// Compares exactly, so the smallest move counts as one.
bool Same(const Placement& a, const Placement& b) {
    return a.position == b.position && a.scale == b.scale && a.rotation.x == b.rotation.x &&
           a.rotation.y == b.rotation.y && a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w;
}

class Merger {
public:
    explicit Merger(int layer) : layer(layer) {}

    // False when something here or below cannot be merged.
    bool Visit(const engine::GameObject& object, const Placement& at) {
        // An inactive object hides its whole subtree, so a part below it that could not be merged
        // does not stop the merge.
        if (!object.ActiveSelf()) return true;
        for (const auto& component : object.Components())
            if (component->Enabled() && !Take(object, *component, at)) return false;
        for (const auto& child : object.GetTransform().Children())
            if (!Visit(*child, at.Child(child->GetTransform()))) return false;
        return true;
    }

    StaticMesh Finish() {
        // Must be taken before the open indices are appended: 36 solid and 6 open indices give 42
        // in all, with solidIndices 36.
        mesh.solidIndices = mesh.indices.size();
        mesh.indices.insert(mesh.indices.end(), open.begin(), open.end());
        Bound();
        return std::move(mesh);
    }

private:
    bool Take(const engine::GameObject& object, const engine::Component& c, const Placement& at) {
        if (dynamic_cast<const engine::LineRenderer*>(&c) || dynamic_cast<const engine::ParticleSystem*>(&c) ||
            dynamic_cast<const engine::Graphic*>(&c) || dynamic_cast<const engine::Canvas*>(&c))
            return false;
        auto* renderer = dynamic_cast<const engine::MeshRenderer*>(&c);
        if (!renderer) return true;
        const engine::Color color = renderer->color;
        if (!std::isfinite(color.a) || color.a <= 0.002f) return true;  // not drawn at all
        // Alpha above 0.002 but under 0.999 would need blending, so it refuses the group. The
        // layer is tested after the invisible meshes have been passed over, so one of those on
        // another layer does no harm.
        if (color.a < 0.999f || object.layer != layer) return false;
        Add(*renderer, Mat4::Placement(at.position, at.rotation, at.scale));
        return true;
    }

    void Add(const engine::MeshRenderer& renderer, const Mat4& model) {
        const float det = model.Determinant3();
        // Written as a negated comparison so that a NaN determinant is skipped as well.
        if (!(std::fabs(det) > 1e-12f)) return;  // scaled flat: nothing to see
        const MeshData& data = Primitive(renderer.mesh);
        const Mat4 normal = model.NormalMatrix();
        // A primitive's indices count from 0, so they are shifted by the vertices already merged:
        // with 24 held, index 3 becomes 27.
        const auto first = static_cast<uint32_t>(mesh.vertices.size());
        const engine::Color c = renderer.color;
        for (const MeshVertex& v : data.vertices) {
            // Normals need not have unit length here, as the mesh fragment shader normalises them.
            const Vec3 p = model.TransformPoint(v.position), n = normal.TransformDirection(v.normal);
            mesh.vertices.push_back({{p.x, p.y, p.z},
                                     {n.x, n.y, n.z},
                                     {c.r, c.g, c.b, engine::Clamp01(c.a)},
                                     renderer.emissive ? 1.0f : 0.0f});
        }
        // A mirroring placement turns the triangles inside out; swapping two corners turns them back.
        std::vector<uint32_t>& into = data.closed ? mesh.indices : open;
        for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
            const uint32_t a = first + data.indices[i], b = first + data.indices[i + 1],
                           d = first + data.indices[i + 2];
            // A scale of (-1, 1, 1) has determinant -1, so corners 0, 1, 2 are stored as 0, 2, 1.
            if (det < 0)
                into.insert(into.end(), {a, d, b});
            else
                into.insert(into.end(), {a, b, d});
        }
    }

    // Takes the middle of the bounding box as centre, then the distance to the farthest vertex as
    // radius. The sphere holds every vertex but need not be the smallest. Without vertices, centre
    // and radius keep their initial values.
    void Bound() {
        if (mesh.vertices.empty()) return;
        Vec3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
        for (const StaticVertex& v : mesh.vertices) {
            lo = {std::min(lo.x, v.position[0]), std::min(lo.y, v.position[1]), std::min(lo.z, v.position[2])};
            hi = {std::max(hi.x, v.position[0]), std::max(hi.y, v.position[1]), std::max(hi.z, v.position[2])};
        }
        mesh.centre = (lo + hi) * 0.5f;
        float r2 = 0;
        for (const StaticVertex& v : mesh.vertices)
            r2 = std::max(r2, (Vec3{v.position[0], v.position[1], v.position[2]} - mesh.centre).SqrLength());
        mesh.radius = std::sqrt(r2);
    }

    int layer;
    StaticMesh mesh;
    std::vector<uint32_t> open;  // quads and planes, after the solids
};

}  // namespace

std::optional<StaticMesh> StaticScenery::Merge(const engine::GameObject& root, const Placement& at) {
    Merger merger(root.layer);
    if (!merger.Visit(root, at)) return std::nullopt;
    return merger.Finish();
}

StaticScenery::Group* StaticScenery::Find(const engine::StaticBatch& mark, const Placement& at) {
    // A mark that has expired locks to null and so matches nothing, even if a new mark lives at
    // its old address.
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const std::unique_ptr<Group>& g) { return g->mark.lock().get() == &mark; });
    const bool known = it != groups.end();
    if (known && Same((*it)->at, at)) return (*it)->mesh ? it->get() : nullptr;
    if (!known) {
        groups.push_back(std::make_unique<Group>());
        // push_back may move the vector's storage, so the iterator is taken afresh. The groups
        // themselves are held by pointer and stay where they are.
        it = groups.end() - 1;
        (*it)->mark = mark.weak_from_this();
    }
    Group& group = **it;
    group.at = at;
    group.mesh = Merge(mark.Owner(), at);
    // The upload was made from the previous mesh and must not outlive it.
    group.upload.reset();
    merges++;
    return group.mesh ? &group : nullptr;
}

void StaticScenery::Prune() {
    // A mark can be destroyed while something still holds it, hence both tests. Pointers that Find
    // returned for a dropped group are invalid afterwards.
    std::erase_if(groups, [](const std::unique_ptr<Group>& g) {
        auto mark = g->mark.lock();
        return !mark || mark->Destroyed();
    });
}

}  // namespace frontend
