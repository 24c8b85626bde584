#include "engine/physics/ColliderIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr uint32_t NONE = std::numeric_limits<uint32_t>::max();

// Colliders and their objects lie all over the heap, and each snapshot reads the
// first cache lines of each (from the shared count just before the object): asked
// for some colliders ahead, they arrive while the shapes are worked out. Addresses
// only, as integers: the entry ahead may be one whose object is already gone.
constexpr uint32_t PREFETCH_AHEAD = 6;

void Prefetch(const ColliderIndex::Entry& e) {
    constexpr uintptr_t LINE = 64, COUNT = 16;
    auto collider = reinterpret_cast<uintptr_t>(e.collider) - COUNT,
         owner = reinterpret_cast<uintptr_t>(e.owner) - COUNT;
    for (uintptr_t at : {collider, collider + LINE, owner, owner + LINE, owner + 2 * LINE, owner + 3 * LINE})
        __builtin_prefetch(reinterpret_cast<const void*>(at));
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void ColliderIndex::Refresh() {
    if (listStale) {
        ListColliders();
        listStale = false;
        forcedStale = true;
    }
    Key key{world.GetTime().frameCount, physicsSteps, Collider::ChangeCount()};
    if (forcedStale || !(key == snapshotKey)) {
        TakeSnapshot();
        snapshotKey = key;
        forcedStale = false;
    }
}

// The one walk over the scene; from then on colliders report being switched on and off.
void ColliderIndex::ListColliders() {
    struct Found {
        Collider* collider;
        ShapeKind kind;
        std::shared_ptr<GameObject> owner;
    };
    std::vector<Found> found;
    for (Collider* c : world.FindObjectsOfType<Collider>()) {
        auto kind = KindOf(*c);
        auto owner = c->OwnerShared();
        if (kind && owner && c->IsActiveAndEnabled()) found.push_back({c, *kind, std::move(owner)});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.collider->Serial() < b.collider->Serial(); });
    entries.clear();
    slots.clear();
    present.clear();
    probes.clear();
    triggerFlags.clear();
    colliders.clear();
    shapes.clear();
    forms.clear();
    bounds.clear();
    unlisted = 0;
    gridBuilt = false;
    for (const Found& f : found) Insert(entries.size(), *f.collider, f.kind, f.owner);
}

void ColliderIndex::OnSwitched(Collider& collider, bool on) {
    if (listStale) return;  // the first listing will find it in the scene
    unsigned long long serial = collider.Serial();
    auto first = std::lower_bound(entries.begin(), entries.end(), serial,
                                  [](const Entry& e, unsigned long long s) { return e.serial < s; });
    size_t at = static_cast<size_t>(first - entries.begin());
    for (; at < entries.size() && entries[at].serial == serial; at++) {
        if (entries[at].collider != &collider) continue;
        auto i = static_cast<uint32_t>(at);
        if (on && !slots[i].listed) {
            slots[i].listed = true;  // back in its old place: creation order holds
            unlisted--;
        } else if (!on && slots[i].listed) {
            Unlist(i);
        }
        return;
    }
    auto kind = KindOf(collider);
    auto owner = collider.OwnerShared();
    if (on && kind && owner) Insert(at, collider, *kind, owner);
}

void ColliderIndex::Insert(size_t at, Collider& collider, ShapeKind kind, const std::shared_ptr<GameObject>& owner) {
    // A collider older than the newest moves every later index: the grid no longer matches.
    if (at != entries.size()) gridBuilt = false;
    auto offset = static_cast<std::ptrdiff_t>(at);
    entries.insert(entries.begin() + offset,
                   Entry{&collider, owner.get(), collider.weak_from_this(), collider.Serial()});
    slots.insert(slots.begin() + offset, Slot{kind, owner, true});
    present.insert(present.begin() + offset, 0);
    probes.insert(probes.begin() + offset, Probe{});
    triggerFlags.insert(triggerFlags.begin() + offset, 0);
    colliders.insert(colliders.begin() + offset, &collider);
    shapes.insert(shapes.begin() + offset, WorldShape{});
    forms.insert(forms.begin() + offset, ColliderShape{});
    bounds.insert(bounds.begin() + offset, Aabb{});
}

void ColliderIndex::Unlist(uint32_t i) {
    slots[i].listed = false;
    unlisted++;
    if (!present[i]) return;
    present[i] = 0;
    if (gridBuilt) grid.Remove(i);
}

// Drops the entries of colliders switched off, once they are a good part of the list.
void ColliderIndex::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); i++) {
        if (!slots[i].listed) continue;
        if (kept != i) {
            entries[kept] = std::move(entries[i]);
            slots[kept] = std::move(slots[i]);
            present[kept] = present[i];
            probes[kept] = probes[i];
            triggerFlags[kept] = triggerFlags[i];
            colliders[kept] = colliders[i];
            shapes[kept] = shapes[i];
            forms[kept] = forms[i];
            bounds[kept] = bounds[i];
        }
        kept++;
    }
    entries.resize(kept);
    slots.resize(kept);
    present.resize(kept);
    probes.resize(kept);
    triggerFlags.resize(kept);
    colliders.resize(kept);
    shapes.resize(kept);
    forms.resize(kept);
    bounds.resize(kept);
    unlisted = 0;
    gridBuilt = false;
}

bool ColliderIndex::StillListed(uint32_t i) const {
    const Entry& e = entries[i];
    return !e.ref.expired() && !slots[i].ownerRef.expired() && e.collider->Enabled() && e.owner->GetWorld() == &world;
}

[[gnu::always_inline]] inline void ColliderIndex::TakeShape(uint32_t i, bool& skipped) {
    Entry& e = entries[i];
    WorldShape& shape = shapes[i];
    forms[i].Take(*e.collider, slots[i].kind, WorldPose(e.owner->GetTransform()), shape);
    if (!shapes::IsUsable(shape)) {
        skipped = true;
        if (present[i] && gridBuilt) grid.Remove(i);
        present[i] = 0;
        return;
    }
    int layer = e.owner->layer;
    Probe& probe = probes[i];
    probe.center = shape.center;
    probe.layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    triggerFlags[i] = e.collider->isTrigger;
    if (triggerFlags[i]) triggers.push_back(i);
    bounds[i] = shape.bounds;
    present[i] = 1;
    // Bounds that left the grid's cells call for new cells, built at the next grid query.
    if (gridBuilt && !grid.Place(i, shape.bounds)) gridBuilt = false;
}

void ColliderIndex::TakeSnapshot() {
    if (unlisted * 4 > entries.size()) Compact();
    triggers.clear();
    bool skipped = false;
    auto count = static_cast<uint32_t>(entries.size());  // unlisting keeps the entries
    for (uint32_t i = 0; i < count; i++) {
        if (i + PREFETCH_AHEAD < count) Prefetch(entries[i + PREFETCH_AHEAD]);
        if (!slots[i].listed) continue;
        // Switching colliders off unlists them, so this only guards against misuse.
        if (!StillListed(i)) {
            Unlist(i);
            continue;
        }
        TakeShape(i, skipped);
    }
    if (gridBuilt && grid.Outgrown()) gridBuilt = false;
    if (skipped && !warnedUnusable) {
        warnedUnusable = true;
        Log::Warning("Physics: colliders with a non-finite or zero-size shape are left out of queries");
    }
}

SpatialGrid& ColliderIndex::Grid() {
    if (!gridBuilt) {
        grid.Build(bounds, present, probes, triggerFlags, shapes);
        gridBuilt = true;
    }
    return grid;
}

bool ColliderIndex::Accepts(uint32_t i, int layerMask, bool includeTriggers) const {
    return Accepts(probes[i].layerBit, triggerFlags[i] != 0, layerMask, includeTriggers);
}

// Holds for fewer layer bits, or a trigger flag cleared, whenever it holds: the grid
// takes a whole group at once on the bits all its colliders share.
bool ColliderIndex::Accepts(uint32_t layerBit, bool trigger, int layerMask, bool includeTriggers) {
    if (!includeTriggers && trigger) return false;
    return layerMask == LayerMask::EVERYTHING || (layerBit & static_cast<uint32_t>(layerMask)) != 0;
}

bool ColliderIndex::Usable(Vec3 center, float radius) { return Finite(center) && std::isfinite(radius) && radius >= 0; }

[[gnu::always_inline]] inline bool ColliderIndex::Overlaps(uint32_t i, const Aabb& box, Vec3 center, float radius,
                                                           int layerMask, bool includeTriggers) const {
    if (!shapes::BoundsOverlap(box, bounds[i]) || !Accepts(i, layerMask, includeTriggers)) return false;
    // The exact test's own first step, on the packed centre: most finds of a wide search end here.
    float reach = radius + shapes::TOUCH_EPSILON;
    return (probes[i].center - center).SqrLength() <= reach * reach ||
           shapes::OverlapsSphere(shapes[i], center, radius);
}

namespace {
Aabb SphereBox(Vec3 center, float radius) {
    float reach = radius + shapes::TOUCH_EPSILON;
    return {center - Vec3{reach, reach, reach}, center + Vec3{reach, reach, reach}};
}
}  // namespace

// The grid's side of both sphere queries: the same tests as Overlaps, on the grid's
// packed copies of the colliders' values where it has them (or mayPack lets it make
// them), with add(i) for each collider found.
template <class Add, class Older>
void ColliderIndex::VisitSphere(Vec3 center, float radius, int layerMask, bool includeTriggers, bool mayPack, Add&& add,
                                Older&& older) {
    const Aabb box = SphereBox(center, radius);
    const float reach = radius + shapes::TOUCH_EPSILON;
    auto accepts = [&](uint32_t layerBit, bool trigger) {
        return Accepts(layerBit, trigger, layerMask, includeTriggers);
    };
    auto part = [&](uint32_t i) {
        if (older(i) && Overlaps(i, box, center, radius, layerMask, includeTriggers)) add(i);
    };
    auto exact = [&](uint32_t i) { return shapes::OverlapsSphere(shapes[i], center, radius); };
    Grid().VisitSphere(center, radius, reach * reach, box, mayPack, accepts, older, part, add, exact);
}

std::vector<Collider*> ColliderIndex::OverlapSphere(Vec3 center, float radius, int layerMask, bool includeTriggers,
                                                    bool useGrid) {
    if (!Usable(center, radius)) return {};
    Refresh();
    // A bit per entry: reading the set bits back gives creation order without sorting.
    found.assign((entries.size() + 63) / 64, 0);
    // Both ways meet each collider once, so the calls count the results.
    size_t count = 0;
    auto add = [&](uint32_t i) {
        found[i / 64] |= uint64_t{1} << (i % 64);
        count++;
    };
    if (useGrid) {
        VisitSphere(center, radius, layerMask, includeTriggers, true, add, [](uint32_t) { return true; });
    } else {
        const Aabb box = SphereBox(center, radius);
        for (uint32_t i = 0; i < entries.size(); i++)
            if (present[i] && Overlaps(i, box, center, radius, layerMask, includeTriggers)) add(i);
    }
    std::vector<Collider*> out;
    out.reserve(count);
    for (size_t word = 0; word < found.size(); word++)
        for (uint64_t bits = found[word]; bits; bits &= bits - 1)
            out.push_back(colliders[word * 64 + static_cast<size_t>(std::countr_zero(bits))]);
    return out;
}

Collider* ColliderIndex::OverlapSphereFirst(Vec3 center, float radius, int layerMask, bool includeTriggers) {
    if (!Usable(center, radius)) return nullptr;
    Refresh();
    // Only an older collider than the first found so far still needs its test, and
    // that settles most of them at once: copying cells for this query would not pay.
    uint32_t first = NONE;
    VisitSphere(
        center, radius, layerMask, includeTriggers, false, [&](uint32_t i) { first = std::min(first, i); },
        [&](uint32_t i) { return i < first; });
    return first == NONE ? nullptr : colliders[first];
}

std::optional<RaycastHit> ColliderIndex::Raycast(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers,
                                                 bool useGrid) {
    float length = ray.direction.Length();
    if (!Finite(ray.origin) || !std::isfinite(length) || length < 1e-6f || std::isnan(maxDistance) || maxDistance < 0)
        return std::nullopt;
    Vec3 direction = ray.direction / length;
    Refresh();
    const RayBoxTest boxes(ray.origin, direction);
    float bestDistance = std::numeric_limits<float>::infinity();
    uint32_t best = NONE;
    ShapeHit bestHit;
    auto reaches = [&](const Aabb& b, float best) { return boxes.Reaches(b, std::min(maxDistance, best)); };
    // For a collider whose bounds the ray reaches.
    auto test = [&](uint32_t i) {
        if (!Accepts(i, layerMask, includeTriggers)) return bestDistance;
        auto hit = shapes::Raycast(shapes[i], ray.origin, direction, std::min(maxDistance, bestDistance));
        // Equal distances go to the older collider, so grid and scan agree.
        if (hit && (hit->distance < bestDistance || (hit->distance == bestDistance && i < best))) {
            bestDistance = hit->distance;
            best = i;
            bestHit = *hit;
        }
        return bestDistance;
    };
    auto wanted = [&](uint32_t i) { return Accepts(i, layerMask, includeTriggers); };
    if (useGrid) {
        Grid().VisitRay(boxes, direction, maxDistance, wanted, reaches, test);
    } else {
        // The scan keeps the plain slab test: the reference the grid's own is held to.
        const shapes::RaySlab slab(ray.origin, direction);
        for (uint32_t i = 0; i < entries.size(); i++)
            if (present[i] && slab.Reaches(bounds[i], std::min(maxDistance, bestDistance))) test(i);
    }
    if (best == NONE) return std::nullopt;
    return RaycastHit{colliders[best], ray.origin + direction * bestDistance, bestHit.normal, bestDistance};
}

std::vector<ColliderIndex::IndexPair> ColliderIndex::TriggerPairs() {
    Refresh();
    std::vector<IndexPair> pairs;
    for (uint32_t t : triggers) CollectPartners(t, pairs);
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

void ColliderIndex::CollectPartners(uint32_t trigger, std::vector<IndexPair>& pairs) {
    Vec3 e{shapes::TOUCH_EPSILON, shapes::TOUCH_EPSILON, shapes::TOUCH_EPSILON};
    Aabb box{bounds[trigger].min - e, bounds[trigger].max + e};
    Grid().VisitBox(box, [&](uint32_t other) {
        if (other == trigger || entries[other].owner == entries[trigger].owner) return;
        if (!shapes::BoundsOverlap(box, bounds[other]) || !shapes::Overlap(shapes[trigger], shapes[other])) return;
        pairs.emplace_back(std::min(trigger, other), std::max(trigger, other));
    });
}

}  // namespace engine
