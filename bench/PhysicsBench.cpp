// Physics queries on a zombie field: the grid against a plain scan of every
// collider, for single queries and for whole frames in which everything moves.
#include <benchmark/benchmark.h>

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
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr int QUERIES_PER_FRAME = 30;
constexpr float SHOT_RANGE = 120;
constexpr int SIZES[] = {100, 1000, 5000};

WorldOptions Options() {
    static engine::ScratchFolder folder("outpost16-bench");
    WorldOptions options;
    options.dataFolder = folder.Path();
    return options;
}

// Spheres, capsules and boxes spread as zombies are (x in [-15, 15], z in [-110, 10],
// y about 0..2), with troop searches and shots from the pad.
class ZombieField {
public:
    explicit ZombieField(int count) : world(Options()), rng(1000 + count) {
        world.AddSystem(engine::World::SystemSlot::PHYSICS, std::make_shared<Physics>(world));
        physics = world.System<Physics>();
        for (int i = 0; i < count; i++) AddZombie(i);
        for (int q = 0; q < 256; q++) AddQueries();
        physics->OverlapSphere({}, 1);  // the first listing of the colliders is not what is measured
    }

    // One frame of walking: every zombie moves a little, and the poses go stale.
    void Walk() {
        Step();
        physics->SyncTransforms();
    }
    void Step() {
        step = -step;  // back and forth, so the field stays where it is
        for (auto& o : zombies) {
            Transform& t = o->GetTransform();
            t.SetLocalPosition(t.LocalPosition() + Vec3{0, 0, step});
        }
    }

    World world;
    Physics* physics;
    std::vector<Vec3> centers;
    std::vector<float> radii;
    std::vector<Ray> shots;
    const int enemyMask = LayerMask::GetMask("Enemy");

private:
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    void AddZombie(int i) {
        auto o = world.CreateObject("zombie");
        o->layer = LayerMask::NameToLayer("Enemy");
        o->GetTransform().SetPosition({Uniform(-15, 15), Uniform(0, 0.5f), Uniform(-110, 10)});
        o->GetTransform().SetEulerAngles({0, Uniform(0, 360), 0});
        float size = Uniform(0.8f, 1.6f);  // zombies differ in size; bosses are large
        o->GetTransform().SetLocalScale({size, size, size});
        switch (i % 3) {
            case 0: {
                auto c = o->AddComponent<CapsuleCollider>();
                c->radius = 0.4f;
                c->height = 1.8f;
                c->center = {0, 0.9f, 0};
                break;
            }
            case 1: {
                auto c = o->AddComponent<SphereCollider>();
                c->center = {0, 0.5f, 0};
                break;
            }
            default: {
                auto c = o->AddComponent<BoxCollider>();
                c->size = {0.8f, 1.6f, 0.8f};
                c->center = {0, 0.8f, 0};
                break;
            }
        }
        zombies.push_back(o);
    }

    void AddQueries() {
        centers.push_back({Uniform(-15, 15), 1, Uniform(-110, 10)});
        radii.push_back(Uniform(8, 20));
        Vec3 from{Uniform(-3, 5), 1, Uniform(3, 8)};  // a troop on the pad
        Vec3 to{Uniform(-15, 15), Uniform(0.3f, 1.8f), Uniform(-110, 0)};
        shots.push_back({from, (to - from).Normalized()});
    }

    std::mt19937 rng;
    std::vector<std::shared_ptr<GameObject>> zombies;
    float step = 0.02f;
};

ZombieField& Field(int count) {
    static std::map<int, std::unique_ptr<ZombieField>> fields;
    auto& f = fields[count];
    if (!f) f = std::make_unique<ZombieField>(count);
    return *f;
}

size_t Overlap(ZombieField& f, size_t q, bool grid) {
    auto found = grid ? f.physics->OverlapSphere(f.centers[q & 255], f.radii[q & 255], f.enemyMask)
                      : f.physics->OverlapSphereScan(f.centers[q & 255], f.radii[q & 255], f.enemyMask);
    benchmark::DoNotOptimize(found.data());
    return found.size();
}

bool Shoot(ZombieField& f, size_t q, bool grid) {
    const Ray& shot = f.shots[q & 255];
    auto hit = grid ? f.physics->Raycast(shot, SHOT_RANGE) : f.physics->RaycastScan(shot, SHOT_RANGE);
    benchmark::DoNotOptimize(hit);
    return hit.has_value();
}

void BM_Overlap(benchmark::State& state, bool grid) {
    ZombieField& f = Field(static_cast<int>(state.range(0)));
    size_t q = 0, found = 0;
    for (auto _ : state) found += Overlap(f, q++, grid);
    state.counters["found"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(q));
}

void BM_Raycast(benchmark::State& state, bool grid) {
    ZombieField& f = Field(static_cast<int>(state.range(0)));
    size_t q = 0, hits = 0;
    for (auto _ : state) hits += Shoot(f, q++, grid);
    state.counters["hit"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(q));
}

// What a frame pays just to see the new poses: the snapshot, plus the grid build for the grid.
void BM_Rebuild(benchmark::State& state, bool grid) {
    ZombieField& f = Field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.Walk();
        auto found = grid ? f.physics->OverlapSphere({0, 1, 0}, 0.1f) : f.physics->OverlapSphereScan({0, 1, 0}, 0.1f);
        benchmark::DoNotOptimize(found.data());
    }
}

// The zombies' steps alone, without the queries seeing them: what Rebuild pays on top is ours.
void BM_Walk(benchmark::State& state) {
    ZombieField& f = Field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.Step();
        benchmark::ClobberMemory();
    }
}

// A realistic frame: everything moves, then 30 troop searches and 30 shots.
void BM_Frame(benchmark::State& state, bool grid) {
    ZombieField& f = Field(static_cast<int>(state.range(0)));
    size_t q = 0;
    for (auto _ : state) {
        f.Walk();
        for (int i = 0; i < QUERIES_PER_FRAME; i++, q++) {
            Overlap(f, q, grid);
            Shoot(f, q, grid);
        }
    }
}

void Register(const std::string& name, void (*bench)(benchmark::State&, bool)) {
    for (int size : SIZES)
        for (bool grid : {true, false})
            benchmark::RegisterBenchmark((name + (grid ? "/grid" : "/scan")).c_str(), bench, grid)
                ->Arg(size)
                ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    Register("BM_Overlap", BM_Overlap);
    Register("BM_Raycast", BM_Raycast);
    for (int size : SIZES) benchmark::RegisterBenchmark("BM_Walk", BM_Walk)->Arg(size)->Unit(benchmark::kMicrosecond);
    Register("BM_Rebuild", BM_Rebuild);
    Register("BM_Frame", BM_Frame);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
