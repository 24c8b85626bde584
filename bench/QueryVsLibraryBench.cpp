// The game's physics queries, our index against Bullet's dynamic AABB tree
// (btDbvtBroadphase), both feeding the same exact shape tests, on a field laid out
// as a round has it: zombies come out of the stage's three spawners at the far end
// and walk straight up the road to the finish zone, so they stand in three files
// along the road; the pad's tiles, the sell area and the finish trigger stand where
// the stage puts them.
//
// Both sides answer the same question with the same code after their broadphase:
// the candidate's bounds, its layer, then the exact test of its world shape (the
// shapes are taken from the same scene by the same code), results in creation
// order through the same bit set. Only the index differs: our grid, or Bullet's
// tree, asked in two ways:
//   "bullet"  through the broadphase's own `aabbTest` and `rayTest`, as a collision
//             world asks it: the ray is never shortened at the first hit, and every
//             leaf in the sphere's box is handed over one by one;
//   "tree"    the same kind of tree (`btDbvt`) walked here directly, as a query
//             built for these questions would: nearer child first, subtrees beyond
//             the best hit skipped, a subtree wholly inside a sphere taken at once.
//
//   BM_<Kind>/<side>       the index alone: one query on a field whose poses are current;
//                          side "floor" is no index at all (the candidates a perfect one
//                          would hand over, listed in advance), what every index still pays
//   BM_Frame<Kind>/<side>  the whole pipeline: every zombie walks a frame (the scene's
//                          transforms), the side brings its index up to date (ours: the
//                          snapshot; Bullet: each moved zombie's shape taken again and
//                          its leaf moved with `setAabb`, which is what `updateSingleAabb`
//                          ends in), then 16 queries, one per troop of a full board.
//                          "bullet" keeps the broadphase's defaults (leaves 0.05 m fat, no
//                          prediction); "tree" gives its leaves what a collision world
//                          does: the contact threshold around each box, and the leaf
//                          stretched ahead along its motion (prediction 1/2), so most
//                          frames a walking zombie's leaf need not move.
//
// Kinds: Search (a troop's sphere over its weapon's range, 24-110 m), Blast (a bomb
// bursting at a zombie, 3-5.5 m), Shot (a troop's ray toward a zombie, as long as its
// range) and Pointer (the round camera's ray through a finger on the screen).
// At start the two sides are asked every query of the set and must agree exactly.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WorldShape.h"
#include "engine/prefs/ScratchFolder.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr int SIZES[] = {100, 1000, 5000};
constexpr int QUERY_SET = 256;
constexpr int QUERIES_PER_FRAME = 16;                     // a search or a shot for each troop on a full board
constexpr int STATIC_COLLIDERS = 18;                      // tiles, sell area, finish zone
constexpr float BODY_HEIGHT = 2.6f, BODY_RADIUS = 0.45f;  // a plain zombie of the stage's templates
constexpr float SPAWN_Z = -105, FINISH_Z = -2;            // where zombies come out, where they are let in
constexpr float SPAWNER_X[] = {-12, 0, 12};
constexpr float FRAME_SECONDS = 1.0f / 60;
const Vec3 PAD_CENTER{1, 0, 5};
const Vec3 ROUND_CAMERA_POSITION{-0.5f, 38.6f, 30.5f};
const Vec3 ROUND_CAMERA_EULER{40, 180, 0};
const Vec2 SCREEN{1080, 1920};

WorldOptions Options() {
    static engine::ScratchFolder folder("outpost16-bench");
    WorldOptions options;
    options.dataFolder = folder.Path();
    return options;
}

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }

struct Sphere {
    Vec3 center;
    float radius;
    std::vector<uint32_t> candidates = {};  // of the floor side
};

// A collider whose bounds a ray reaches, and where the ray enters them.
struct RayCandidate {
    float enter;
    uint32_t item;
};

struct Segment {
    Ray ray;
    float length;
    std::vector<RayCandidate> candidates = {};
};

struct QuerySet {
    std::vector<Sphere> searches;
    std::vector<Sphere> blasts;
    std::vector<Segment> shots;
    std::vector<Segment> pointer;
};

// Results in creation order, as the game's queries give them: a bit per collider.
class FoundSet {
public:
    void Reset(size_t count) { words.assign((count + 63) / 64, 0); }
    void Add(uint32_t i) { words[i / 64] |= uint64_t{1} << (i % 64); }
    size_t Count() const {
        size_t n = 0;
        for (uint64_t w : words) n += static_cast<size_t>(std::popcount(w));
        return n;
    }
    template <class Out>
    void ReadOut(Out&& out) const {
        for (size_t w = 0; w < words.size(); w++)
            for (uint64_t bits = words[w]; bits; bits &= bits - 1)
                out(static_cast<uint32_t>(w * 64 + std::countr_zero(bits)));
    }

private:
    std::vector<uint64_t> words;
};

// Bullet's side: a proxy in the tree per collider, beside the same world shapes
// our index holds, taken from the same scene by the same code.
class BulletSide {
public:
    BulletSide() {
        // Pairs are not asked for: only queries are measured, and finding the
        // overlapping pairs of thousands of zombies in files would swamp them.
        broadphase.m_deferedcollide = true;
        walked.m_deferedcollide = true;
        walked.setVelocityPrediction(PREDICTION);
    }
    ~BulletSide() {
        for (btBroadphaseProxy* p : proxies) broadphase.destroyProxy(p, &dispatcher);
        for (btBroadphaseProxy* p : walkedProxies) walked.destroyProxy(p, &dispatcher);
    }
    BulletSide(const BulletSide&) = delete;
    BulletSide& operator=(const BulletSide&) = delete;

    void Add(Collider& c) {
        auto i = static_cast<uint32_t>(colliders.size());
        colliders.push_back(&c);
        kinds.push_back(*KindOf(c));
        forms.emplace_back();
        shapes.emplace_back();
        centers.emplace_back();
        bounds.emplace_back();
        const int layer = c.Owner().layer;
        layerBits.push_back(layer >= 0 && layer < 32 ? 1u << layer : 0u);
        triggers.push_back(c.isTrigger);
        Take(i);
        const Aabb& b = bounds[i];
        proxies.push_back(CreateProxy(broadphase, b, i));
        walkedProxies.push_back(CreateProxy(walked, Fattened(b), i));
    }

    // Takes collider i's shape from its transform again and moves its leaf in the
    // broadphase, or (`inWalked`) in the tree walked directly.
    void Move(uint32_t i, bool inWalked) {
        Take(i);
        if (!inWalked) {
            broadphase.setAabb(proxies[i], Bt(bounds[i].min), Bt(bounds[i].max), &dispatcher);
            return;
        }
        const Aabb b = Fattened(bounds[i]);
        walked.setAabb(walkedProxies[i], Bt(b.min), Bt(b.max), &dispatcher);
    }

    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask) {
        struct Visit : btBroadphaseAabbCallback {
            BulletSide* side;
            SphereTest test;
            bool process(const btBroadphaseProxy* proxy) override {
                side->Test(test, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(proxy->m_clientObject)));
                return true;
            }
        } visit;
        visit.side = this;
        visit.test = SphereTest::Of(center, radius, layerMask);
        found.Reset(colliders.size());
        broadphase.aabbTest(Bt(visit.test.box.min), Bt(visit.test.box.max), visit);
        return ReadFound();
    }

    // The floor of any index: the candidates a perfect one would hand over, listed
    // in advance (the colliders whose bounds meet the sphere's box), through the same tests.
    std::vector<Collider*> OverlapSphereOf(const std::vector<uint32_t>& candidates, Vec3 center, float radius,
                                           int layerMask) {
        const SphereTest test = SphereTest::Of(center, radius, layerMask);
        found.Reset(colliders.size());
        for (uint32_t i : candidates) Test(test, i);
        return ReadFound();
    }
    std::vector<uint32_t> SphereCandidates(Vec3 center, float radius) const {
        const SphereTest test = SphereTest::Of(center, radius, 0);
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < colliders.size(); i++)
            if (shapes::BoundsOverlap(test.box, bounds[i])) out.push_back(i);
        return out;
    }

    Collider* Raycast(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers) {
        struct Visit : btBroadphaseRayCallback {
            BulletSide* side;
            RayTest test;
            bool process(const btBroadphaseProxy* proxy) override {
                if (side->Test(test, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(proxy->m_clientObject))))
                    m_lambda_max = test.best;  // Bullet's tree reads it only at the start, but this is its contract
                return true;
            }
        } visit;
        visit.side = this;
        visit.test = RayTest::Of(ray, maxDistance, layerMask, includeTriggers);
        // As btCollisionWorld's own ray sets its callback up.
        const Vec3 d = ray.direction;
        visit.m_rayDirectionInverse = {d.x == 0 ? BT_LARGE_FLOAT : 1 / d.x, d.y == 0 ? BT_LARGE_FLOAT : 1 / d.y,
                                       d.z == 0 ? BT_LARGE_FLOAT : 1 / d.z};
        for (int a = 0; a < 3; a++) visit.m_signs[a] = visit.m_rayDirectionInverse[a] < 0;
        visit.m_lambda_max = maxDistance;
        const Vec3 to = ray.origin + d * std::min(maxDistance, 1e6f);
        broadphase.rayTest(Bt(ray.origin), Bt(to), visit);
        return visit.test.Hit(colliders);
    }

    // The sphere through the tree walked directly: a child is looked at before it
    // is stacked, and a subtree whose box lies wholly inside the sphere is taken
    // without a test of its leaves' shapes.
    std::vector<Collider*> OverlapSphereWalked(Vec3 center, float radius, int layerMask) {
        const SphereTest test = SphereTest::Of(center, radius, layerMask);
        found.Reset(colliders.size());
        auto look = [&](const btDbvtNode* node) {
            const Aabb box = BoxOf(*node);
            if (!shapes::BoundsOverlap(test.box, box)) return;
            if (node->isleaf())
                Test(test, Item(*node));
            else if (Inside(box, center, radius))
                TakeAll(*node, layerMask);
            else
                stack.push_back({node, 0});
        };
        for (const btDbvt& tree : walked.m_sets) {
            if (tree.m_root) look(tree.m_root);
            while (!stack.empty()) {
                const btDbvtNode* node = stack.back().node;
                stack.pop_back();
                look(node->childs[0]);
                look(node->childs[1]);
            }
        }
        return ReadFound();
    }

    // The ray through the tree walked directly: the nearer child first, and no
    // subtree the ray enters beyond the nearest hit so far.
    Collider* RaycastWalked(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers) {
        RayTest test = RayTest::Of(ray, maxDistance, layerMask, includeTriggers);
        for (const btDbvt& tree : walked.m_sets) {
            if (tree.m_root) stack.push_back({tree.m_root, Enter(test.slab, BoxOf(*tree.m_root), maxDistance)});
            while (!stack.empty()) {
                const auto [node, enter] = stack.back();
                stack.pop_back();
                if (enter > test.best || enter == NEVER) continue;
                if (node->isleaf()) {
                    Test(test, Item(*node));
                    continue;
                }
                const float reach = std::min(maxDistance, test.best);
                Visit a{node->childs[0], Enter(test.slab, BoxOf(*node->childs[0]), reach)};
                Visit b{node->childs[1], Enter(test.slab, BoxOf(*node->childs[1]), reach)};
                if (a.enter < b.enter) std::swap(a, b);
                if (a.enter != NEVER) stack.push_back(a);
                if (b.enter != NEVER) stack.push_back(b);  // the nearer one on top
            }
        }
        return test.Hit(colliders);
    }

    // The floor of any index for a ray: the colliders whose bounds it reaches,
    // listed in advance nearest first with where the ray enters them, tested in
    // that order until the nearest hit is nearer than the next entry.
    Collider* RaycastOf(const std::vector<RayCandidate>& candidates, const Ray& ray, float maxDistance, int layerMask,
                        bool includeTriggers) {
        RayTest test = RayTest::Of(ray, maxDistance, layerMask, includeTriggers);
        for (const RayCandidate& c : candidates) {
            if (c.enter > test.best) break;
            Test(test, c.item);
        }
        return test.Hit(colliders);
    }
    std::vector<RayCandidate> RayCandidates(const Ray& ray, float maxDistance) const {
        const shapes::RaySlab slab(ray.origin, ray.direction);
        std::vector<RayCandidate> out;
        for (uint32_t i = 0; i < colliders.size(); i++)
            if (slab.Reaches(bounds[i], maxDistance)) out.push_back({Entry(slab, bounds[i]), i});
        std::sort(out.begin(), out.end(),
                  [](const RayCandidate& a, const RayCandidate& b) { return a.enter < b.enter; });
        return out;
    }

    size_t Count() const { return colliders.size(); }

    // The trees built again from the top, as Bullet offers once everything is in.
    void Optimize() {
        broadphase.optimize();
        walked.optimize();
    }
    // The share of the tree Bullet itself re-balances each step when it finds pairs.
    void OptimizeStep(bool inWalked) {
        btDbvtBroadphase& bp = inWalked ? walked : broadphase;
        btDbvt& tree = bp.m_sets[0];
        tree.optimizeIncremental(1 + tree.m_leaves * bp.m_dupdates / 100);
    }

private:
    // Bullet's velocity prediction before it defaulted to none, the share of a
    // leaf's half size it is stretched ahead along its motion.
    static constexpr btScalar PREDICTION = 0.5f;
    struct Visit {
        const btDbvtNode* node;
        float enter;
    };
    btBroadphaseProxy* CreateProxy(btDbvtBroadphase& into, const Aabb& b, uint32_t i) {
        return into.createProxy(Bt(b.min), Bt(b.max), 0, reinterpret_cast<void*>(uintptr_t{i}),
                                btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter, &dispatcher);
    }
    // What a collision world hands its broadphase for a box: the contact threshold around it.
    static Aabb Fattened(const Aabb& b) {
        const Vec3 pad{gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold};
        return {b.min - pad, b.max + pad};
    }
    static constexpr float NEVER = std::numeric_limits<float>::infinity();
    // Where the ray enters the box, a little early for rounding (as Entry), or
    // NEVER when it misses it within `reach` (as RaySlab::Reaches says).
    static float Enter(const shapes::RaySlab& slab, const Aabb& box, float reach) {
        return slab.Reaches(box, reach) ? Entry(slab, box) : NEVER;
    }
    static Aabb BoxOf(const btDbvtNode& node) {
        const btVector3 &lo = node.volume.Mins(), &hi = node.volume.Maxs();
        return {{lo.x(), lo.y(), lo.z()}, {hi.x(), hi.y(), hi.z()}};
    }
    static uint32_t Item(const btDbvtNode& leaf) {
        auto* proxy = static_cast<const btBroadphaseProxy*>(leaf.data);
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(proxy->m_clientObject));
    }
    // Whether every point of the box is inside the sphere, so every collider under it touches it.
    static bool Inside(const Aabb& box, Vec3 center, float radius) {
        const Vec3 far{std::max(center.x - box.min.x, box.max.x - center.x),
                       std::max(center.y - box.min.y, box.max.y - center.y),
                       std::max(center.z - box.min.z, box.max.z - center.z)};
        return far.SqrLength() <= radius * radius;
    }
    // Every collider under `node` on the mask's layers, triggers too, as the sphere's test would.
    void TakeAll(const btDbvtNode& node, int mask) {
        if (!node.isleaf()) {
            TakeAll(*node.childs[0], mask);
            TakeAll(*node.childs[1], mask);
        } else if (uint32_t i = Item(node); Accepts(i, mask, true)) {
            found.Add(i);
        }
    }

    // What both sides, and the floor, do with a candidate past their broadphase.
    struct SphereTest {
        Aabb box;
        Vec3 center;
        float radius, reachSq;
        int mask;
        static SphereTest Of(Vec3 center, float radius, int mask) {
            const float reach = radius + shapes::TOUCH_EPSILON;
            return {{center - Vec3{reach, reach, reach}, center + Vec3{reach, reach, reach}},
                    center,
                    radius,
                    reach * reach,
                    mask};
        }
    };
    struct RayTest {
        const Ray* ray = nullptr;
        shapes::RaySlab slab{{}, {0, 0, 1}};
        float maxDistance = 0;
        int mask = 0;
        bool triggers = false;
        float best = std::numeric_limits<float>::infinity();
        uint32_t hit = std::numeric_limits<uint32_t>::max();
        static RayTest Of(const Ray& ray, float maxDistance, int mask, bool triggers) {
            RayTest t;
            t.ray = &ray;
            t.slab = shapes::RaySlab(ray.origin, ray.direction);
            t.maxDistance = maxDistance;
            t.mask = mask;
            t.triggers = triggers;
            return t;
        }
        Collider* Hit(const std::vector<Collider*>& colliders) const {
            return hit == std::numeric_limits<uint32_t>::max() ? nullptr : colliders[hit];
        }
    };
    void Test(const SphereTest& t, uint32_t i) {
        if (!shapes::BoundsOverlap(t.box, bounds[i]) || !Accepts(i, t.mask, true)) return;
        if ((centers[i] - t.center).SqrLength() <= t.reachSq || shapes::OverlapsSphere(shapes[i], t.center, t.radius))
            found.Add(i);
    }
    // True when i is the nearest hit so far.
    bool Test(RayTest& t, uint32_t i) const {
        const float reach = std::min(t.maxDistance, t.best);
        if (!t.slab.Reaches(bounds[i], reach) || !Accepts(i, t.mask, t.triggers)) return false;
        auto h = shapes::Raycast(shapes[i], t.ray->origin, t.ray->direction, reach);
        if (!h || !(h->distance < t.best || (h->distance == t.best && i < t.hit))) return false;
        t.best = h->distance;
        t.hit = i;
        return true;
    }
    std::vector<Collider*> ReadFound() const {
        std::vector<Collider*> out;
        out.reserve(found.Count());
        found.ReadOut([&](uint32_t i) { out.push_back(colliders[i]); });
        return out;
    }
    static float Entry(const shapes::RaySlab& slab, const Aabb& b) {
        float enter = 0;
        const float o[3] = {slab.origin.x, slab.origin.y, slab.origin.z},
                    inv[3] = {slab.inverse.x, slab.inverse.y, slab.inverse.z};
        const float lo[3] = {b.min.x, b.min.y, b.min.z}, hi[3] = {b.max.x, b.max.y, b.max.z};
        for (int a = 0; a < 3; a++)
            if (!slab.parallel[a]) enter = std::max(enter, std::min((lo[a] - o[a]) * inv[a], (hi[a] - o[a]) * inv[a]));
        return enter - 1e-3f * (1 + enter);  // never later than the slack Reaches allows
    }
    void Take(uint32_t i) {
        forms[i].Take(*colliders[i], kinds[i], WorldPose(colliders[i]->Owner().GetTransform()), shapes[i]);
        centers[i] = shapes[i].center;
        bounds[i] = shapes[i].bounds;
    }
    bool Accepts(uint32_t i, int mask, bool includeTriggers) const {
        if (triggers[i] && !includeTriggers) return false;
        return mask == LayerMask::EVERYTHING || (layerBits[i] & static_cast<uint32_t>(mask)) != 0;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btDbvtBroadphase walked;  // the same colliders, for the direct walks
    std::vector<btBroadphaseProxy*> proxies, walkedProxies;
    std::vector<Visit> stack;
    std::vector<Collider*> colliders;  // creation order
    std::vector<ShapeKind> kinds;
    std::vector<ColliderShape> forms;
    std::vector<WorldShape> shapes;
    // What the tests read of every candidate, packed apart as our index keeps them.
    std::vector<Vec3> centers;  // for the exact test's first step
    std::vector<Aabb> bounds;
    std::vector<uint32_t> layerBits;
    std::vector<uint8_t> triggers;
    FoundSet found;
};

enum class KIND { SEARCH, BLAST, SHOT, POINTER };
// TREE: Bullet's tree walked directly. FLOOR: no index at all, the candidates
// listed in advance (see BulletSide); what an index that tests every candidate pays.
enum class SIDE { OURS, BULLET, TREE, FLOOR };

// The field as scene objects with our colliders, and Bullet's tree over the same colliders.
class Field {
public:
    explicit Field(int count) : world(Options()), rng(7000 + count) {
        world.AddSystem(engine::World::SystemSlot::PHYSICS, std::make_shared<Physics>(world));
        physics = world.System<Physics>();
        AddStage();
        for (int i = 0; i < count - STATIC_COLLIDERS; i++) AddZombie();
        for (auto& o : objects) bullet.Add(*o->GetComponent<Collider>());
        bullet.Optimize();
        DrawQueries();
        physics->OverlapSphere({}, 1);  // the first listing of the colliders is not what is measured
    }

    // Every zombie walks one frame up the road; one that reached the finish zone
    // starts again at its spawner, as the round sends new ones while the others die.
    void Walk() {
        for (size_t i = 0; i < zombies.size(); i++) {
            Transform& t = zombies[i]->GetTransform();
            Vec3 at = t.Position() + Vec3{0, 0, speeds[i] * FRAME_SECONDS};
            if (at.z > FINISH_Z) at.z = SPAWN_Z;
            t.SetPosition(at);
        }
    }
    // Brings the side's index up to the scene's poses.
    void Sync(SIDE side) {
        if (side == SIDE::OURS) {
            physics->SyncTransforms();
            return;
        }
        const bool walked = side == SIDE::TREE;
        for (uint32_t i = STATIC_COLLIDERS; i < bullet.Count(); i++) bullet.Move(i, walked);
        bullet.OptimizeStep(walked);
        if (side == SIDE::FLOOR) ListCandidates();
    }

    // One query of `kind`, number q of the set; what it found (colliders, or 1 for a hit).
    size_t Query(KIND kind, SIDE side, size_t q) {
        q %= QUERY_SET;
        switch (kind) {
            case KIND::SEARCH: return Overlap(side, queries.searches[q]).size();
            case KIND::BLAST: return Overlap(side, queries.blasts[q]).size();
            case KIND::SHOT: return CastRay(side, queries.shots[q], false) != nullptr;
            case KIND::POINTER: return CastRay(side, queries.pointer[q], true) != nullptr;
        }
        return 0;
    }

    // Every query of the set asked of both sides: the answers must be the same.
    int Disagreements() {
        ListCandidates();
        int wrong = 0;
        for (SIDE other : {SIDE::BULLET, SIDE::TREE, SIDE::FLOOR})
            for (size_t q = 0; q < QUERY_SET; q++) {
                for (const Sphere* s : {&queries.searches[q], &queries.blasts[q]})
                    wrong += Overlap(SIDE::OURS, *s) != Overlap(other, *s);
                wrong += CastRay(SIDE::OURS, queries.shots[q], false) != CastRay(other, queries.shots[q], false);
                wrong += CastRay(SIDE::OURS, queries.pointer[q], true) != CastRay(other, queries.pointer[q], true);
            }
        return wrong;
    }

private:
    std::vector<Collider*> Overlap(SIDE side, const Sphere& s) {
        std::vector<Collider*> found;
        switch (side) {
            case SIDE::OURS: found = physics->OverlapSphere(s.center, s.radius, enemyMask); break;
            case SIDE::BULLET: found = bullet.OverlapSphere(s.center, s.radius, enemyMask); break;
            case SIDE::TREE: found = bullet.OverlapSphereWalked(s.center, s.radius, enemyMask); break;
            case SIDE::FLOOR: found = bullet.OverlapSphereOf(s.candidates, s.center, s.radius, enemyMask); break;
        }
        benchmark::DoNotOptimize(found.data());
        return found;
    }
    void ListCandidates() {
        for (size_t q = 0; q < QUERY_SET; q++) {
            for (Sphere* s : {&queries.searches[q], &queries.blasts[q]})
                s->candidates = bullet.SphereCandidates(s->center, s->radius);
            for (Segment* s : {&queries.shots[q], &queries.pointer[q]})
                s->candidates = bullet.RayCandidates(s->ray, s->length);
        }
    }
    // Shots go against every layer, as a troop's does; the pointer passes through triggers.
    Collider* CastRay(SIDE side, const Segment& s, bool pointer) {
        Collider* hit = nullptr;
        if (side == SIDE::OURS) {
            auto h = physics->Raycast(s.ray, s.length, LayerMask::EVERYTHING, !pointer);
            hit = h ? h->collider : nullptr;
        } else if (side == SIDE::BULLET) {
            hit = bullet.Raycast(s.ray, s.length, LayerMask::EVERYTHING, !pointer);
        } else if (side == SIDE::TREE) {
            hit = bullet.RaycastWalked(s.ray, s.length, LayerMask::EVERYTHING, !pointer);
        } else {
            hit = bullet.RaycastOf(s.candidates, s.ray, s.length, LayerMask::EVERYTHING, !pointer);
        }
        benchmark::DoNotOptimize(hit);
        return hit;
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    void AddBox(Vec3 at, Vec3 size, bool trigger) {
        auto o = world.CreateObject(trigger ? "finish" : "pad");
        o->GetTransform().SetPosition(at);
        auto box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        objects.push_back(o);
    }

    // The pad's sixteen tiles, the sell area and the finish zone across the road.
    void AddStage() {
        for (int i = 0; i < 16; i++) {
            Vec3 at = PAD_CENTER +
                      Vec3{(static_cast<float>(i % 4) - 1.5f) * 2.2f, 0, (static_cast<float>(i / 4) - 1.5f) * 2.2f};
            AddBox(at, {2, 0.2f, 2}, false);
        }
        AddBox({1, 0, 11.3f}, {3.4f, 0.6f, 2.4f}, false);
        AddBox({1, 1, -2}, {64, 3, 2}, true);
    }

    // A zombie of the stage's templates (size rising with its index, now and then a
    // mini-boss at 1.8 times), somewhere between its spawner and the finish.
    void AddZombie() {
        float size = 1 + 0.035f * static_cast<float>(std::uniform_int_distribution<int>(0, 14)(rng));
        if (Uniform(0, 1) < 0.03f) size *= 1.8f;
        const float height = BODY_HEIGHT * size, radius = BODY_RADIUS * size;
        const float x = SPAWNER_X[std::uniform_int_distribution<int>(0, 2)(rng)];
        auto o = world.CreateObject("zombie");
        o->layer = LayerMask::NameToLayer("Enemy");
        o->GetTransform().SetPosition({x, 0, Uniform(SPAWN_Z, FINISH_Z)});
        auto capsule = o->AddComponent<CapsuleCollider>();
        capsule->radius = radius;
        capsule->height = height;
        capsule->center = {0, height / 2, 0};
        zombies.push_back(o);
        objects.push_back(o);
        speeds.push_back(Uniform(2, 4));  // the stage's walking speeds
    }

    const Transform& SomeZombie() {
        return zombies[std::uniform_int_distribution<size_t>(0, zombies.size() - 1)(rng)]->GetTransform();
    }

    void DrawQueries() {
        auto cameraObject = world.CreateObject("camera");
        cameraObject->GetTransform().SetPosition(ROUND_CAMERA_POSITION);
        cameraObject->GetTransform().SetEulerAngles(ROUND_CAMERA_EULER);
        auto camera = cameraObject->AddComponent<Camera>();
        for (int q = 0; q < QUERY_SET; q++) {
            // A troop stands on a tile, its weapon's reach around it; flames reach 24, snipers 110.
            const Vec3 troop = PAD_CENTER + Vec3{(static_cast<float>(q % 4) - 1.5f) * 2.2f, 0.1f,
                                                 (static_cast<float>(q / 4 % 4) - 1.5f) * 2.2f};
            const float range = Uniform(24, 110);
            queries.searches.push_back({troop, range});
            queries.blasts.push_back({SomeZombie().Position(), Uniform(3, 5.5f)});
            // The troop turned to a zombie fires along its forward axis.
            const Vec3 target = SomeZombie().Position();
            queries.shots.push_back({{troop, (target - troop).Normalized()}, range});
            Ray finger = Physics::ScreenPointToRay(*camera, {Uniform(0, SCREEN.x), Uniform(0, SCREEN.y)}, SCREEN);
            queries.pointer.push_back({finger, camera->farClipPlane > 0 ? camera->farClipPlane : 1000});
        }
    }

    World world;
    Physics* physics;
    BulletSide bullet;
    QuerySet queries;
    const int enemyMask = LayerMask::GetMask("Enemy");
    std::mt19937 rng;
    std::vector<std::shared_ptr<GameObject>> objects, zombies;
    std::vector<float> speeds;
};

Field& FieldOf(int count) {
    static std::map<int, std::unique_ptr<Field>> fields;
    auto& f = fields[count];
    if (!f) {
        f = std::make_unique<Field>(count);
        if (int wrong = f->Disagreements()) {
            std::fprintf(stderr, "the two sides disagree on %d queries of %d colliders\n", wrong, count);
            std::exit(1);
        }
    }
    return *f;
}

void BM_Query(benchmark::State& state, KIND kind, SIDE side) {
    Field& f = FieldOf(static_cast<int>(state.range(0)));
    f.Sync(side);
    size_t q = 0, found = 0;
    for (auto _ : state) found += f.Query(kind, side, q++);
    state.counters["found"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(q));
}

void BM_Frame(benchmark::State& state, KIND kind, SIDE side) {
    Field& f = FieldOf(static_cast<int>(state.range(0)));
    size_t q = 0, found = 0;
    for (auto _ : state) {
        f.Walk();
        f.Sync(side);
        for (int i = 0; i < QUERIES_PER_FRAME; i++) found += f.Query(kind, side, q++);
    }
    // Every row has the same columns, which the CSV output needs.
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(std::max<size_t>(q, 1)));
}

const char* KindName(KIND kind) {
    switch (kind) {
        case KIND::SEARCH: return "Search";
        case KIND::BLAST: return "Blast";
        case KIND::SHOT: return "Shot";
        case KIND::POINTER: return "Pointer";
    }
    return "?";
}

const char* SideName(SIDE side) {
    switch (side) {
        case SIDE::OURS: return "ours";
        case SIDE::BULLET: return "bullet";
        case SIDE::TREE: return "tree";
        case SIDE::FLOOR: return "floor";
    }
    return "?";
}

void Register() {
    for (bool frame : {false, true})
        for (KIND kind : {KIND::SEARCH, KIND::BLAST, KIND::SHOT, KIND::POINTER})
            for (int size : SIZES)
                for (SIDE side : {SIDE::OURS, SIDE::BULLET, SIDE::TREE, SIDE::FLOOR}) {
                    if (frame && side == SIDE::FLOOR) continue;  // its lists hold for one layout only
                    std::string name = std::string(frame ? "BM_Frame" : "BM_") + KindName(kind) + "/" + SideName(side);
                    benchmark::RegisterBenchmark(name.c_str(), frame ? BM_Frame : BM_Query, kind, side)
                        ->Arg(size)
                        ->Unit(benchmark::kMicrosecond);
                }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
