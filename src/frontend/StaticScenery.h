#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/StaticBatch.h"
#include "frontend/Mat4.h"
#include "frontend/Placement.h"

namespace engine {
class GameObject;
}

namespace frontend {

// A vertex of merged scenery: in world space, with its part's colour, so one
// draw covers parts of every colour. Read by the mesh shader, whose colour and
// emissive attributes then come per vertex instead of per instance.
struct StaticVertex {
    float position[3];
    float normal[3];
    float color[4];
    float emissive;
};

// The opaque meshes under one StaticBatch, merged: the solids' triangles first
// (drawn with their back faces culled), then the open quads and planes.
struct StaticMesh {
    std::vector<StaticVertex> vertices;
    std::vector<uint32_t> indices;  // every triangle faces outward, mirrored parts included
    size_t solidIndices = 0;        // indices [0, solidIndices) are the solids'
    engine::Vec3 centre;            // a sphere around every vertex
    float radius = 0;
};

// The merged groups of the StaticBatch marks the collector met, each merged at
// first sight. A group is merged again when its mark's object moves, and
// dropped, with what the GPU holds for it, once the mark is destroyed.
class StaticScenery {
public:
    // What a front end uploads for a group; freed with the group.
    struct Upload {
        virtual ~Upload() = default;
    };
    struct Group {
        std::weak_ptr<const engine::Object> mark;
        Placement at;                    // of the mark's object when it was merged
        std::optional<StaticMesh> mesh;  // empty: it cannot be merged, and is drawn as ever
        std::unique_ptr<Upload> upload;
    };

    // The opaque meshes under `root` (placed at `at`) in world space; nothing
    // when something under it cannot be merged: a blended mesh, a line, particles,
    // a sprite or text, or a mesh on another layer than the root's.
    static std::optional<StaticMesh> Merge(const engine::GameObject& root, const Placement& at);

    // The group of `mark` whose object is placed at `at`: merged at first sight or
    // once moved. Null when it cannot be merged.
    Group* Find(const engine::StaticBatch& mark, const Placement& at);
    // Drops the groups whose mark is gone.
    void Prune();
    size_t Count() const { return groups.size(); }
    // Merges done so far: a group met again is not merged again.
    uint64_t Merges() const { return merges; }

private:
    std::vector<std::unique_ptr<Group>> groups;
    uint64_t merges = 0;
};

}  // namespace frontend
