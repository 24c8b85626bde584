#pragma once
#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"

namespace game {

class LevelController;

// A point at the edge of the stage that clones zombies at intervals.
class Spawnner : public engine::Behaviour<Spawnner> {
public:
    static constexpr const char* TYPE_NAME = "Spawnner";
    void Reflect(engine::Reflector& r) override {
        r.Field("levelController", levelController);
        r.Field("isSound", isSound);
        r.Field("canSpawnBoss", canSpawnBoss);
        r.Field("limitDecreaseRate", limitDecreaseRate);
        r.Field("spawnRate", spawnRate);
        r.Field("lastSpawn", lastSpawn);
        r.Field("bossSpawn", bossSpawn);
        r.Field("canSpawn", canSpawn);
    }

    engine::Ref<LevelController> levelController;
    bool isSound = false;
    bool canSpawnBoss = false;
    float limitDecreaseRate = 10;  // seconds until the next spawn-rate decrease
    float spawnRate = 2;           // seconds between two ordinary spawns
    float lastSpawn = spawnRate;   // countdown to the next ordinary spawn
    float bossSpawn = 20;          // countdown to the next mini-boss roll
    bool canSpawn = false;         // ordinary spawning in free-running mode
};

}  // namespace game
