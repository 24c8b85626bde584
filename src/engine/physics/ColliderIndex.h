#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SpatialGrid.h"
#include "engine/physics/WorldShape.h"

namespace engine {

// The enabled colliders of one world as the queries see them. The scene is walked
// once, on the first query; after that colliders are listed and unlisted as they
// are switched on and off. World shapes are taken once per frame or physics step
// (colliders move every frame, so that is when a snapshot goes stale), or at the
// next query after any collider is switched; the grid follows each snapshot, and
// only colliders whose bounds crossed a cell boundary change cells.
class ColliderIndex {
public:
    struct Entry {
        Collider* collider = nullptr;
        GameObject* owner = nullptr;
        std::weak_ptr<Object> ref;
        unsigned long long serial = 0;
    };
    using IndexPair = std::pair<uint32_t, uint32_t>;

    explicit ColliderIndex(World& world) : world(world) {}

    void OnPhysicsStep() { physicsSteps++; }
    // The next query takes the poses again.
    void MarkStale() { forcedStale = true; }
    // A collider of this world was switched on or off.
    void OnSwitched(Collider& collider, bool on);

    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask, bool includeTriggers, bool useGrid);
    Collider* OverlapSphereFirst(Vec3 center, float radius, int layerMask, bool includeTriggers);
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers,
                                      bool useGrid);
    // Overlapping pairs (lower index first, sorted) of which at least one is a trigger;
    // colliders on the same object never pair.
    std::vector<IndexPair> TriggerPairs();
    const Entry& At(uint32_t i) const { return entries[i]; }

private:
    // Alongside each entry: what the snapshot needs to take its shape.
    struct Slot {
        ShapeKind kind = ShapeKind::SPHERE;
        std::weak_ptr<Object> ownerRef;
        bool listed = true;  // false once switched off: the slot waits to be reused or compacted away
    };
    // What a query reads of each collider it meets, packed apart from the rest
    // (a search runs through thousands of them), with the trigger flags and the
    // colliders the results name in arrays of their own.
    using Probe = HomeCells::Probe;
    struct Key {
        long long frame = -1;
        long long step = -1;
        unsigned long long changes = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    void Refresh();
    void ListColliders();
    void Insert(size_t at, Collider& collider, ShapeKind kind, const std::shared_ptr<GameObject>& owner);
    void Unlist(uint32_t i);
    void Compact();
    void TakeSnapshot();
    bool StillListed(uint32_t i) const;
    void TakeShape(uint32_t i, bool& skipped);
    SpatialGrid& Grid();
    bool Accepts(uint32_t i, int layerMask, bool includeTriggers) const;
    static bool Accepts(uint32_t layerBit, bool trigger, int layerMask, bool includeTriggers);
    template <class Add, class Older>
    void VisitSphere(Vec3 center, float radius, int layerMask, bool includeTriggers, bool mayPack, Add&& add,
                     Older&& older);
    bool Overlaps(uint32_t i, const Aabb& box, Vec3 center, float radius, int layerMask, bool includeTriggers) const;
    static bool Usable(Vec3 center, float radius);
    void CollectPartners(uint32_t trigger, std::vector<IndexPair>& pairs);

    World& world;
    long long physicsSteps = 0;
    bool forcedStale = true;
    bool listStale = true;
    bool warnedUnusable = false;
    Key snapshotKey;
    // Parallel, in creation order; entries of unlisted colliders stay until compacted.
    std::vector<Entry> entries;
    std::vector<Slot> slots;
    std::vector<uint8_t> present;  // listed with a usable shape in this snapshot: what queries see
    std::vector<Probe> probes;
    std::vector<uint8_t> triggerFlags;
    std::vector<Collider*> colliders;
    std::vector<WorldShape> shapes;
    std::vector<ColliderShape> forms;
    std::vector<Aabb> bounds;
    size_t unlisted = 0;
    std::vector<uint32_t> triggers;
    std::vector<uint64_t> found;  // scratch of OverlapSphere
    SpatialGrid grid;
    bool gridBuilt = false;  // false: the grid no longer follows the entries, and is built anew when asked
};

}  // namespace engine
