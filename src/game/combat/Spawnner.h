#pragma once
#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"

namespace game {

class GameManager;
class LevelController;

// A point at the edge of the stage that clones zombies at intervals, by itself
// every frame. Counted mode (a normal round on a stage with usingMaxSpawn)
// shares the stage's quota of zombies between its spawners; free-running mode
// (every horde round, and normal rounds otherwise) clones until play stops.
// On a boss level the first spawner to run clones the boss and nothing else comes.
class Spawnner : public engine::Behaviour<Spawnner> {
public:
    static constexpr const char* TYPE_NAME = "Spawnner";
    static constexpr float DECAY_PERIOD = 10;  // seconds between two spawn-rate decreases
    static constexpr float MIN_SPAWN_RATE = 1.0f;
    // Free-running countdowns run this much faster than game time: the pace these
    // spawners always had at 60 frames a second, when they counted one physics
    // step (0.02 s) a frame. Tied to game time, it holds at any frame rate and
    // stands still with the game.
    static constexpr float FREE_RUNNING_PACE = engine::Time::FIXED_DELTA_TIME * 60;

    void Awake() override;
    void Update() override;
    // The spawning step of a round in play.
    void Spawn();
    void Reflect(engine::Reflector& r) override;

    engine::Ref<LevelController> levelController;
    bool isSound = false;          // groans on each ordinary spawn
    bool canSpawnBoss = false;     // may clone mini-bosses
    float limitDecreaseRate = 10;  // seconds until the next spawn-rate decrease
    float spawnRate = 2;           // seconds between two ordinary spawns
    float lastSpawn = spawnRate;   // countdown to the next ordinary spawn
    float bossSpawn = 20;          // countdown to the next mini-boss roll
    bool canSpawn = false;         // ordinary spawning in free-running mode

private:
    void SpawnBoss(GameManager& gm, LevelController& stage);
    void SpawnFree(GameManager& gm, LevelController& stage);
    void SpawnCounted(GameManager& gm, LevelController& stage);
    // The mini-boss roll; true when it comes up and the cap (if any) allows one.
    bool RollMiniBoss(LevelController& stage, bool capped);
    void SpawnMiniBoss(LevelController& stage, int level, int templateBound, float health);
    void DecaySpawnRate();
    void Groan() const;
    float FrameTime() const;
};

}  // namespace game
