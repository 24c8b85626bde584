/*
 * Sends zombies, mini-bosses and bosses onto the stage from the spawner's position, one decision
 * per frame. Update picks the mode: a horde runs freely, a boss stage sends its bosses, and other
 * rounds are counted or free depending on usingMaxSpawn. Each spawner has its own countdowns, but
 * the spawn counters and caps sit on the LevelController, so all spawners of a stage draw on the
 * same quota. Clones come from the stage, and health and pace are set on them afterwards from
 * SpawnRules.
 */
#include "game/combat/Spawnner.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "game/combat/Enemy.h"
#include "game/combat/LevelController.h"
#include "game/combat/SpawnRules.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"

namespace game {
namespace {
// Accepts null because CloneZombie returns none for a clone without an Enemy. Both values are set
// together, so the clone starts at full health.
void SetHealth(Enemy* enemy, float health) {
    if (!enemy) return;
    enemy->SetHealth(health);
    enemy->maxHealth = health;
}

// Faster with the level, up to twice the base pace.
void SetCountedPace(Enemy* enemy, int level) {
    if (!enemy) return;
    const SpawnRules::Pace pace = SpawnRules::CountedPace(level);
    enemy->speed = pace.speed;
    auto anim = enemy->anim.Lock();
    if (!anim) return;
    if (pace.capped)
        anim->speed = 2;
    else
        anim->speed *= pace.animatorFactor;
}
}  // namespace

void Spawnner::Reflect(engine::Reflector& r) {
    r.Field("levelController", levelController);
    r.Field("isSound", isSound);
    r.Field("canSpawnBoss", canSpawnBoss);
    r.Field("limitDecreaseRate", limitDecreaseRate);
    r.Field("spawnRate", spawnRate);
    r.Field("lastSpawn", lastSpawn);
    r.Field("bossSpawn", bossSpawn);
    r.Field("canSpawn", canSpawn);
}

// Both countdowns start full, so the first zombie takes a whole interval and the first mini-boss
// roll a whole cooldown.
void Spawnner::Awake() {
    lastSpawn = spawnRate;
    bossSpawn = SpawnRules::MINI_BOSS_COOLDOWN;
}

void Spawnner::Update() {
    GameManager* gm = GameManager::Instance();
    LevelController* stage = levelController.Get();
    if (gm && stage) {
        if (gm->isHorde) {
            if (gm->IsGameplay()) Spawn();
        } else if (stage->isBoss) {
            // totalBoss is shared by the stage's spawners: with one boss due, the first spawner to
            // get here takes it and the others find 0.
            if (stage->totalBoss >= 1 && gm->IsGameplay()) SpawnBoss(*gm, *stage);
        } else if (gm->IsGameplay()) {
            Spawn();
        }
    }
    DecaySpawnRate();  // from the moment the stage exists, round or no round
}

// A horde runs freely even on a stage that uses a spawn quota.
void Spawnner::Spawn() {
    GameManager* gm = GameManager::Instance();
    LevelController* stage = levelController.Get();
    if (!gm || !stage) return;
    if (!gm->isHorde && stage->usingMaxSpawn)
        SpawnCounted(*gm, *stage);
    else
        SpawnFree(*gm, *stage);
}

void Spawnner::SpawnBoss(GameManager& gm, LevelController& stage) {
    stage.totalBoss -= 1;
    const int level = gm.Level();
    Enemy* boss = stage.CloneZombie(stage.BossTemplate(level), Owner().GetTransform().Position());
    SetHealth(boss, SpawnRules::BossHealth(level));
}

// Only a horde overrides health here; in other rounds the clone keeps its template's values. While
// canSpawn is false the countdown runs on below zero, so a zombie comes on the first spawning
// frame after it turns true.
void Spawnner::SpawnFree(GameManager& gm, LevelController& stage) {
    const int level = gm.Level();
    if (lastSpawn <= 0 && canSpawn) {
        Groan();
        lastSpawn = spawnRate;
        const int k = GetWorld().GetRandom().Range(0, SpawnRules::OrdinaryBound(level));
        Enemy* zombie = stage.CloneZombie(stage.ZombieTemplate(k), Owner().GetTransform().Position());
        if (gm.isHorde) SetHealth(zombie, SpawnRules::HordeHealth(gm.HordeTimer()));
    } else {
        lastSpawn -= FrameTime() * FREE_RUNNING_PACE;
    }
    if (RollMiniBoss(stage, false))
        SpawnMiniBoss(stage, level, SpawnRules::FreeMiniBossBound(level), SpawnRules::FREE_MINI_BOSS_HEALTH);
}

// The quota is raised before cloning, so several spawners together never send more than maxSpawn
// ordinary zombies. Once it is used up the countdown stays run out, but mini-boss rolls go on.
// canSpawn is not consulted here.
void Spawnner::SpawnCounted(GameManager& gm, LevelController& stage) {
    const int level = gm.Level();
    if (lastSpawn > 0) {
        lastSpawn -= FrameTime();
    } else if (stage.currSpawn < stage.maxSpawn) {
        stage.currSpawn += 1;
        lastSpawn = spawnRate;
        Groan();
        const int k = GetWorld().GetRandom().Range(0, SpawnRules::OrdinaryBound(level));
        Enemy* zombie = stage.CloneZombie(stage.ZombieTemplate(k), Owner().GetTransform().Position());
        SetHealth(zombie, SpawnRules::CountedHealth(level, k));
        SetCountedPace(zombie, level);
    }
    if (RollMiniBoss(stage, true))
        SpawnMiniBoss(stage, level, SpawnRules::CountedMiniBossBound(level),
                      SpawnRules::COUNTED_MINI_BOSS_HEALTH + SpawnRules::MiniBossBonus(level));
}

// Counts down first and rolls once the cooldown has run out; a roll of 0.8 or less costs another
// full cooldown. Free-running rounds raise currSpawnBoss too but are not held to the cap.
bool Spawnner::RollMiniBoss(LevelController& stage, bool capped) {
    if (!canSpawnBoss) return false;
    if (bossSpawn > 0) {
        bossSpawn -= FrameTime();
        return false;
    }
    if (GetWorld().GetRandom().Value() <= SpawnRules::MINI_BOSS_MISS) {
        bossSpawn = SpawnRules::MINI_BOSS_COOLDOWN;
        return false;
    }
    // At the cap the countdown stays run out, so the roll comes again next frame.
    if (capped && stage.currSpawnBoss >= stage.maxSpawnBoss) return false;
    stage.currSpawnBoss += 1;
    bossSpawn = SpawnRules::MINI_BOSS_COOLDOWN;
    return true;
}

void Spawnner::SpawnMiniBoss(LevelController& stage, int level, int templateBound, float health) {
    engine::Random& random = GetWorld().GetRandom();
    const engine::Vec3 at = Owner().GetTransform().Position();
    Enemy* miniBoss = nullptr;
    if (random.Value() > 0.5f) {
        miniBoss = stage.CloneZombie(stage.BossTemplate(level), at);
    } else {
        miniBoss = stage.CloneZombie(stage.ZombieTemplate(random.Range(0, templateBound)), at);
        const float s = SpawnRules::MINI_BOSS_SCALE;
        if (miniBoss) miniBoss->Owner().GetTransform().SetLocalScale({s, s, s});
    }
    SetHealth(miniBoss, health);
}

// Each time the period runs out, the interval shrinks by a random 0.5 to 1.1 s, but not below
// MIN_SPAWN_RATE. A countdown already under way keeps its length; the new interval applies from
// the next spawn.
void Spawnner::DecaySpawnRate() {
    if (limitDecreaseRate < 0) {
        spawnRate = std::max(spawnRate - GetWorld().GetRandom().Range(0.5f, 1.1f), MIN_SPAWN_RATE);
        limitDecreaseRate = DECAY_PERIOD;
    } else {
        limitDecreaseRate -= FrameTime();
    }
}

// isSound lets single spawners stay silent, so a stage with several need not groan from each.
void Spawnner::Groan() const {
    if (!isSound) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayZombie();
}

float Spawnner::FrameTime() const { return GetWorld().GetTime().deltaTime; }

}  // namespace game
