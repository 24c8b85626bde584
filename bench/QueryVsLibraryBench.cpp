// The game's physics queries, ours against a general-purpose collision library
// (Bullet's btCollisionWorld over a btDbvtBroadphase), on the same zombie field
// in the same run: troop searches and bomb blasts (sphere overlaps on the Enemy
// layer), shots (rays from the pad along a weapon's range) and the pointer (rays
// from the round camera through the screen). Zombies are the game's capsules;
// the pad's tiles, the sell area and the finish trigger stand where the stage
// puts them. Each query kind also runs as a frame: every zombie steps, then the
// poses are brought up to date and a frame's worth of that query runs.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/ScratchFolder.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr int SIZES[] = {100, 1000, 5000};
constexpr int QUERY_SET = 256;
constexpr int QUERIES_PER_FRAME = 16;  // a search or a shot for each troop on a full board
constexpr int ENEMY_GROUP = 1 << 8;    // Bullet's filter group for the Enemy layer
constexpr float BODY_HEIGHT = 2.6f;    // a plain zombie, feet to crown (the stage's templates)
constexpr float BODY_RADIUS = 0.45f;
constexpr float LANE_HALF_WIDTH = 15, FIELD_NEAR_Z = 10, FIELD_FAR_Z = -110;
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
};

struct Segment {
    Ray ray;
    float length;
};

// What both sides are asked, drawn once.
struct QuerySet {
    std::vector<Sphere> searches;  // a troop on the pad looks over its weapon's range
    std::vector<Sphere> blasts;    // a grenade or a rocket bursts where a zombie stands
    std::vector<Segment> shots;    // a troop's shot toward the field
    std::vector<Segment> pointer;  // a finger on the screen during a round
};

// The same field twice: as scene objects with our colliders, and as Bullet collision objects.
class Field {
public:
    explicit Field(int count) : world(Options()), rng(7000 + count) {
        world.AddSystem(std::make_shared<Physics>(world));
        physics = world.System<Physics>();
        bullet = std::make_unique<btCollisionWorld>(&dispatcher, &broadphase, &configuration);
        AddStage();
        for (int i = 0; i < count; i++) AddZombie();
        DrawQueries();
        physics->OverlapSphere({}, 1);  // the first listing of the colliders is not what is measured
        bullet->updateAabbs();
    }
    ~Field() {
        for (auto& o : objects) bullet->removeCollisionObject(o.get());
    }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // Every zombie takes a step (back and forth, so the field stays put) on one side,
    // which then brings its poses up to date: our snapshot is taken again by the next
    // query, Bullet refreshes its bounds in the broadphase.
    void WalkOurs() {
        step = -step;
        for (auto& zombie : zombies) {
            Transform& t = zombie->GetTransform();
            t.SetPosition(t.Position() + Vec3{0, 0, step});
        }
        physics->SyncTransforms();
    }
    void WalkBullet() {
        step = -step;
        for (btCollisionObject* zombie : zombieObjects) {
            btTransform pose = zombie->getWorldTransform();
            pose.setOrigin(pose.getOrigin() + btVector3(0, 0, step));
            zombie->setWorldTransform(pose);
        }
        bullet->updateAabbs();
    }

    World world;
    Physics* physics;
    QuerySet queries;
    const int enemyMask = LayerMask::GetMask("Enemy");
    std::unique_ptr<btCollisionWorld> bullet;

private:
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    void AddBulletObject(std::unique_ptr<btCollisionShape> shape, Vec3 at, int group, bool trigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(Bt(at));
        object->setWorldTransform(pose);
        if (trigger) object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        bullet->addCollisionObject(object.get(), group, btBroadphaseProxy::AllFilter);
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
    }

    void AddBox(Vec3 at, Vec3 size, bool trigger) {
        auto o = world.CreateObject(trigger ? "finish" : "pad");
        o->GetTransform().SetPosition(at);
        auto box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        statics.push_back(o);
        AddBulletObject(std::make_unique<btBoxShape>(Bt(size * 0.5f)), at, btBroadphaseProxy::DefaultFilter, trigger);
    }

    // The pad's sixteen tiles, the sell area and the finish zone across the field.
    void AddStage() {
        for (int i = 0; i < 16; i++) {
            Vec3 at = PAD_CENTER + Vec3{(static_cast<float>(i % 4) - 1.5f) * 2.2f, 0, (static_cast<float>(i / 4) - 1.5f) * 2.2f};
            AddBox(at, {2, 0.2f, 2}, false);
        }
        AddBox({1, 0, 11.3f}, {3.4f, 0.6f, 2.4f}, false);
        AddBox({1, 1, -2}, {64, 3, 2}, true);
    }

    void AddZombie() {
        const float size = Uniform(0.8f, 1.6f);  // zombies differ in size; bosses are large
        const float height = BODY_HEIGHT * size, radius = BODY_RADIUS * size;
        const Vec3 at{Uniform(-LANE_HALF_WIDTH, LANE_HALF_WIDTH), 0, Uniform(FIELD_FAR_Z, FIELD_NEAR_Z)};
        auto o = world.CreateObject("zombie");
        o->layer = LayerMask::NameToLayer("Enemy");
        o->GetTransform().SetPosition(at);
        auto capsule = o->AddComponent<CapsuleCollider>();
        capsule->radius = radius;
        capsule->height = height;
        capsule->center = {0, height / 2, 0};
        zombies.push_back(o);
        AddBulletObject(std::make_unique<btCapsuleShape>(radius, height - 2 * radius), at + Vec3{0, height / 2, 0},
                        ENEMY_GROUP, false);
        zombieObjects.push_back(objects.back().get());
    }

    void DrawQueries() {
        auto cameraObject = world.CreateObject("camera");
        cameraObject->GetTransform().SetPosition(ROUND_CAMERA_POSITION);
        cameraObject->GetTransform().SetEulerAngles(ROUND_CAMERA_EULER);
        auto camera = cameraObject->AddComponent<Camera>();
        for (int q = 0; q < QUERY_SET; q++) {
            Vec3 troop = PAD_CENTER + Vec3{Uniform(-3.3f, 3.3f), 1, Uniform(-3.3f, 3.3f)};
            queries.searches.push_back({troop, Uniform(24, 110)});  // flames reach 24, snipers 110
            const auto& z = zombies[static_cast<size_t>(q) % zombies.size()]->GetTransform().Position();
            queries.blasts.push_back({z + Vec3{0, 0.5f, 0}, Uniform(3, 5.5f)});
            Vec3 target{Uniform(-LANE_HALF_WIDTH, LANE_HALF_WIDTH), Uniform(0.3f, 2), Uniform(FIELD_FAR_Z, 0)};
            queries.shots.push_back({{troop, (target - troop).Normalized()}, Uniform(40, 110)});
            Ray finger = Physics::ScreenPointToRay(*camera, {Uniform(0, SCREEN.x), Uniform(0, SCREEN.y)}, SCREEN);
            queries.pointer.push_back({finger, 1000});
        }
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    std::mt19937 rng;
    std::vector<std::shared_ptr<GameObject>> zombies, statics;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> zombieObjects;
    float step = 0.05f;
};

Field& FieldOf(int count) {
    static std::map<int, std::unique_ptr<Field>> fields;
    auto& f = fields[count];
    if (!f) f = std::make_unique<Field>(count);
    return *f;
}

// Every distinct object the query sphere touches, as our OverlapSphere lists colliders.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    explicit OverlapCollector(int mask) { m_collisionFilterMask = mask; }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const btCollisionObject* other = a->getCollisionObject() == query ? b->getCollisionObject() : a->getCollisionObject();
        if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
        return 0;
    }
    const btCollisionObject* query = nullptr;
    std::vector<const btCollisionObject*> found;
};

size_t OursOverlap(Field& f, const Sphere& s) {
    auto found = f.physics->OverlapSphere(s.center, s.radius, f.enemyMask);
    benchmark::DoNotOptimize(found.data());
    return found.size();
}

size_t BulletOverlap(Field& f, const Sphere& s) {
    static btSphereShape shape(1);
    static btCollisionObject probe;
    shape.setUnscaledRadius(s.radius);
    probe.setCollisionShape(&shape);
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(Bt(s.center));
    probe.setWorldTransform(pose);
    OverlapCollector collector(ENEMY_GROUP);
    collector.query = &probe;
    f.bullet->contactTest(&probe, collector);
    benchmark::DoNotOptimize(collector.found.data());
    return collector.found.size();
}

bool OursRay(Field& f, const Segment& s) {
    auto hit = f.physics->Raycast(s.ray, s.length);
    benchmark::DoNotOptimize(hit);
    return hit.has_value();
}

bool BulletRay(Field& f, const Segment& s) {
    const btVector3 from = Bt(s.ray.origin), to = Bt(s.ray.origin + s.ray.direction * s.length);
    btCollisionWorld::ClosestRayResultCallback closest(from, to);
    f.bullet->rayTest(from, to, closest);
    benchmark::DoNotOptimize(closest.m_collisionObject);
    return closest.hasHit();
}

enum class KIND { SEARCH, BLAST, SHOT, POINTER };
enum class SIDE { OURS, BULLET };

// One query of `kind`, number q of the set; what it found (colliders, or 1 for a hit).
size_t Query(Field& f, KIND kind, SIDE side, size_t q) {
    const QuerySet& set = f.queries;
    q %= QUERY_SET;
    switch (kind) {
        case KIND::SEARCH: return side == SIDE::OURS ? OursOverlap(f, set.searches[q]) : BulletOverlap(f, set.searches[q]);
        case KIND::BLAST: return side == SIDE::OURS ? OursOverlap(f, set.blasts[q]) : BulletOverlap(f, set.blasts[q]);
        case KIND::SHOT: return side == SIDE::OURS ? OursRay(f, set.shots[q]) : BulletRay(f, set.shots[q]);
        case KIND::POINTER: return side == SIDE::OURS ? OursRay(f, set.pointer[q]) : BulletRay(f, set.pointer[q]);
    }
    return 0;
}

void BM_Query(benchmark::State& state, KIND kind, SIDE side) {
    Field& f = FieldOf(static_cast<int>(state.range(0)));
    size_t q = 0, found = 0;
    for (auto _ : state) found += Query(f, kind, side, q++);
    state.counters["found"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(q));
}

// Every zombie steps, then the query once for each troop of a full board.
void BM_Frame(benchmark::State& state, KIND kind, SIDE side) {
    Field& f = FieldOf(static_cast<int>(state.range(0)));
    size_t q = 0;
    for (auto _ : state) {
        if (side == SIDE::OURS) f.WalkOurs();
        else f.WalkBullet();
        for (int i = 0; i < QUERIES_PER_FRAME; i++) Query(f, kind, side, q++);
    }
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

void Register() {
    for (KIND kind : {KIND::SEARCH, KIND::BLAST, KIND::SHOT, KIND::POINTER})
        for (bool frame : {false, true})
            for (int size : SIZES)
                for (SIDE side : {SIDE::OURS, SIDE::BULLET}) {
                    std::string name = std::string(frame ? "BM_Frame" : "BM_") + KindName(kind) +
                                       (side == SIDE::OURS ? "/ours" : "/bullet");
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
