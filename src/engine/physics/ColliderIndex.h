#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/SpatialGrid.h"
#include "engine/physics/WorldShape.h"

namespace engine {

// The enabled colliders of one world as the queries see them. The list is taken
// again when any collider is switched on or off; world shapes are taken once per
// frame or physics step (colliders move every frame, so that is when a snapshot
// goes stale); the grid is built over a snapshot on its first grid query.
class ColliderIndex {
public:
    struct Entry {
        Collider* collider = nullptr;
        GameObject* owner = nullptr;
        std::weak_ptr<Object> ref;
        unsigned long long serial = 0;
        uint32_t layerBit = 0;  // 0 for a layer outside 0..31: only "every layer" finds it
        bool trigger = false;
    };
    using IndexPair = std::pair<uint32_t, uint32_t>;

    explicit ColliderIndex(World& world) : world(world) {}

    void OnPhysicsStep() { physicsSteps++; }
    // The next query takes the poses again.
    void MarkStale() { forcedStale = true; }

    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask, bool includeTriggers,
                                         bool useGrid);
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers,
                                      bool useGrid);
    // Overlapping pairs (lower index first, sorted) of which at least one is a trigger;
    // colliders on the same object never pair.
    std::vector<IndexPair> TriggerPairs();
    const Entry& At(uint32_t i) const { return entries[i]; }

private:
    struct Listed {
        Collider* collider;
        GameObject* owner;
        ShapeKind kind;
        std::weak_ptr<Object> ref;
        std::weak_ptr<Object> ownerRef;
    };
    struct Key {
        long long frame = -1;
        long long step = -1;
        unsigned long long changes = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    void Refresh();
    void ListColliders();
    void TakeSnapshot();
    bool AddEntry(const Listed& listed);
    SpatialGrid& Grid();
    bool Accepts(uint32_t i, int layerMask, bool includeTriggers) const;
    void CollectPartners(uint32_t trigger, std::vector<IndexPair>& pairs);

    World& world;
    long long physicsSteps = 0;
    bool forcedStale = true;
    bool listStale = true;
    bool warnedUnusable = false;
    unsigned long long listedAt = 0;
    Key snapshotKey;
    std::vector<Listed> listed;  // in creation order
    std::vector<Entry> entries;  // the usable ones, in creation order
    std::vector<WorldShape> shapes;
    std::vector<Aabb> bounds;
    std::vector<uint32_t> triggers;
    std::vector<uint64_t> found;  // scratch of OverlapSphere
    SpatialGrid grid;
    bool gridBuilt = false;
};

}  // namespace engine
