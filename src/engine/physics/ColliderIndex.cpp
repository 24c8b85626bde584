#include "engine/physics/ColliderIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

constexpr uint32_t NONE = std::numeric_limits<uint32_t>::max();

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// One walk up the parents, where Transform's accessors would walk once per quantity.
Pose WorldPose(const Transform& t) {
    GameObject* parent = t.Parent();
    if (!parent) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    Pose p = WorldPose(parent->GetTransform());
    return {p.position + p.rotation * Vec3::Scale(p.scale, t.LocalPosition()), p.rotation * t.LocalRotation(),
            Vec3::Scale(p.scale, t.LocalScale())};
}

float Get(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 Rotate(const Vec3 (&axes)[3], Vec3 v) { return axes[0] * v.x + axes[1] * v.y + axes[2] * v.z; }

WorldShape CapsuleShape(const CapsuleCollider& c, const Pose& pose, const Vec3 (&axes)[3], Vec3 center) {
    int axis = c.direction >= 0 && c.direction <= 2 ? c.direction : 1;  // a bad axis reads as the default
    Vec3 s = Abs(pose.scale);
    float across = std::max(Get(s, (axis + 1) % 3), Get(s, (axis + 2) % 3));
    float radius = std::fabs(c.radius) * across;
    float halfCore = std::max(0.0f, std::fabs(c.height) * Get(s, axis) * 0.5f - radius);
    Vec3 along = axes[axis] * halfCore;
    return shapes::Capsule(center - along, center + along, radius);
}

WorldShape ShapeOf(const Collider& c, ShapeKind kind, const Pose& pose) {
    Vec3 axes[3];
    shapes::RotationAxes(pose.rotation, axes);
    Vec3 center = pose.position + Rotate(axes, Vec3::Scale(pose.scale, c.center));
    Vec3 s = Abs(pose.scale);
    switch (kind) {
        case ShapeKind::SPHERE:
            return shapes::Sphere(center,
                                  std::fabs(static_cast<const SphereCollider&>(c).radius) * std::max({s.x, s.y, s.z}));
        case ShapeKind::BOX:
            return shapes::Box(center, axes, Vec3::Scale(Abs(static_cast<const BoxCollider&>(c).size), s) * 0.5f);
        case ShapeKind::CAPSULE:
            return CapsuleShape(static_cast<const CapsuleCollider&>(c), pose, axes, center);
    }
    return {};
}

std::optional<ShapeKind> KindOf(const Collider& c) {
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::SPHERE;
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::BOX;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::CAPSULE;
    return std::nullopt;
}

}  // namespace

void ColliderIndex::Refresh() {
    unsigned long long changes = Collider::ChangeCount();
    if (listStale || changes != listedAt) {
        ListColliders();
        listedAt = changes;
        listStale = false;
        forcedStale = true;
    }
    Key key{world.GetTime().frameCount, physicsSteps, changes};
    if (forcedStale || !(key == snapshotKey)) {
        TakeSnapshot();
        snapshotKey = key;
        forcedStale = false;
        gridBuilt = false;
    }
}

void ColliderIndex::ListColliders() {
    listed.clear();
    for (Collider* c : world.FindObjectsOfType<Collider>()) {
        auto kind = KindOf(*c);
        auto owner = c->OwnerShared();
        if (!kind || !owner || !c->IsActiveAndEnabled()) continue;
        listed.push_back({c, owner.get(), *kind, c->weak_from_this(), owner});
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed& a, const Listed& b) { return a.collider->Serial() < b.collider->Serial(); });
}

void ColliderIndex::TakeSnapshot() {
    entries.clear();
    shapes.clear();
    bounds.clear();
    triggers.clear();
    bool skipped = false;
    for (const Listed& l : listed) {
        // Switching colliders off moves the change count, so this only guards against misuse.
        if (l.ref.expired() || l.ownerRef.expired() || !l.collider->Enabled()) {
            listStale = true;
            continue;
        }
        if (!AddEntry(l)) skipped = true;
    }
    if (skipped && !warnedUnusable) {
        warnedUnusable = true;
        Log::Warning("Physics: colliders with a non-finite or zero-size shape are left out of queries");
    }
}

bool ColliderIndex::AddEntry(const Listed& l) {
    WorldShape shape = ShapeOf(*l.collider, l.kind, WorldPose(l.owner->GetTransform()));
    if (!shapes::IsUsable(shape)) return false;
    int layer = l.owner->layer;
    Entry e{l.collider, l.owner, l.ref, l.collider->Serial(), layer >= 0 && layer < 32 ? 1u << layer : 0u,
            l.collider->isTrigger};
    if (e.trigger) triggers.push_back(static_cast<uint32_t>(entries.size()));
    entries.push_back(std::move(e));
    bounds.push_back(shape.bounds);
    shapes.push_back(shape);
    return true;
}

SpatialGrid& ColliderIndex::Grid() {
    if (!gridBuilt) {
        grid.Build(bounds);
        gridBuilt = true;
    }
    return grid;
}

bool ColliderIndex::Accepts(uint32_t i, int layerMask, bool includeTriggers) const {
    const Entry& e = entries[i];
    if (e.trigger && !includeTriggers) return false;
    return layerMask == LayerMask::EVERYTHING || (e.layerBit & static_cast<uint32_t>(layerMask)) != 0;
}

std::vector<Collider*> ColliderIndex::OverlapSphere(Vec3 center, float radius, int layerMask, bool includeTriggers,
                                                    bool useGrid) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) return {};
    Refresh();
    float reach = radius + shapes::TOUCH_EPSILON;
    Aabb box{center - Vec3{reach, reach, reach}, center + Vec3{reach, reach, reach}};
    // A bit per entry: reading the set bits back gives creation order without sorting.
    found.assign((entries.size() + 63) / 64, 0);
    auto test = [&](uint32_t i) {
        if (shapes::BoundsOverlap(box, bounds[i]) && Accepts(i, layerMask, includeTriggers) &&
            shapes::OverlapsSphere(shapes[i], center, radius))
            found[i / 64] |= uint64_t{1} << (i % 64);
    };
    if (useGrid) Grid().VisitBox(box, test);
    else
        for (uint32_t i = 0; i < entries.size(); i++) test(i);
    std::vector<Collider*> out;
    for (size_t word = 0; word < found.size(); word++)
        for (uint64_t bits = found[word]; bits; bits &= bits - 1)
            out.push_back(entries[word * 64 + static_cast<size_t>(std::countr_zero(bits))].collider);
    return out;
}

std::optional<RaycastHit> ColliderIndex::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                                 bool includeTriggers, bool useGrid) {
    float length = ray.direction.Length();
    if (!Finite(ray.origin) || !std::isfinite(length) || length < 1e-6f || std::isnan(maxDistance) ||
        maxDistance < 0)
        return std::nullopt;
    Vec3 direction = ray.direction / length;
    Refresh();
    shapes::RaySlab slab(ray.origin, direction);
    float bestDistance = std::numeric_limits<float>::infinity();
    uint32_t best = NONE;
    ShapeHit bestHit;
    auto test = [&](uint32_t i) {
        float reach = std::min(maxDistance, bestDistance);
        if (!slab.Reaches(bounds[i], reach) || !Accepts(i, layerMask, includeTriggers)) return bestDistance;
        auto hit = shapes::Raycast(shapes[i], ray.origin, direction, reach);
        // Equal distances go to the older collider, so grid and scan agree.
        if (hit && (hit->distance < bestDistance || (hit->distance == bestDistance && i < best))) {
            bestDistance = hit->distance;
            best = i;
            bestHit = *hit;
        }
        return bestDistance;
    };
    if (useGrid) Grid().VisitRay(ray.origin, direction, maxDistance, test);
    else
        for (uint32_t i = 0; i < entries.size(); i++) test(i);
    if (best == NONE) return std::nullopt;
    return RaycastHit{entries[best].collider, ray.origin + direction * bestDistance, bestHit.normal, bestDistance};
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
