/*
 * Turns the level and the stage number into the counts, template bounds, health and pace that a
 * round is built from. The functions keep no state and can be called in any order. Template bounds
 * are exclusive, ready to be the upper end of a random draw from 0.
 */
#include "game/combat/SpawnRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {
namespace {
constexpr int FIRST_ENDLESS_LEVEL = 161;  // from here the stages repeat and the counts follow one formula
// Also the step at which BossIndex moves to the next template, below level 161 too.
constexpr int ENDLESS_BOSS_PERIOD = 40;

// A stage always sends at least one zombie.
int ClampToPositiveInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, 1, std::numeric_limits<int>::max()));
}

// The stage's own count below level 161; a hostile level must not overflow.
int64_t StageCount(int stage, int64_t level, int fallback) {
    switch (stage) {
        case 1: return 2 * level + 15;
        case 2:
        case 4: return 2 * level + 20;
        // The floor rounds downward below level 35 as well: level 34 gives -2 + 100 = 98, level 36
        // gives 1 + 100 = 101.
        case 3: return static_cast<int64_t>(std::floor(static_cast<double>(level - 35) * 1.5)) + 100;
        default: return fallback;
    }
}
}  // namespace

// Boss levels are tested first, so level 200 gives 1 and not the formula's figure. From level 161
// the count starts at 350 and gains 15 every 50 levels: 210 gives 365, and 660 reaches the cap of
// 500.
int SpawnRules::MaxSpawn(int stage, int level, int fallback) {
    if (IsBossLevel(level)) return 1;
    if (level >= FIRST_ENDLESS_LEVEL) return std::min((level - 160) / 50 * 15 + 350, 500);
    return ClampToPositiveInt(StageCount(stage, level, fallback));
}

bool SpawnRules::IsBossLevel(int level) {
    if (level >= FIRST_ENDLESS_LEVEL) return level % ENDLESS_BOSS_PERIOD == 0;
    return level == 15 || level == 35 || level == 65 || level == 160;
}

// Levels 10 to 29 give 1, level 30 gives 2, and the cap of 9 is reached at level 170.
int SpawnRules::MaxSpawnBoss(int level) {
    if (level < 10) return 0;
    return std::min((level - 10) / 20 + 1, 9);
}

bool SpawnRules::MayOpenExtraSpawners(int level) { return level >= 41 && level % ENDLESS_BOSS_PERIOD != 0; }

int SpawnRules::ExtraSpawnerCount(int r) {
    if (r <= 49) return 1;
    if (r <= 80) return 2;
    return 3;
}

int SpawnRules::OrdinaryBound(int level) {
    if (level < 10) return 2;
    if (level < 20) return 4;
    if (level < 30) return 10;
    if (level < 40) return 13;
    if (level < 50) return 15;
    return 17;
}

int SpawnRules::FreeMiniBossBound(int level) {
    if (level < 10) return 2;
    if (level < 20) return 4;
    if (level < 30) return 11;
    if (level < 40) return 12;
    if (level < 50) return 14;
    if (level < 60) return 16;
    return 17;
}

// One more template every ten levels: level 9 allows only index 0, level 45 allows 0 to 4, and
// level 160 opens all 17.
int SpawnRules::CountedMiniBossBound(int level) { return std::clamp(level / 10 + 1, 1, ZOMBIE_TEMPLATES); }

int SpawnRules::BossIndex(int level, int count) {
    // Also keeps clamp from receiving an upper limit below its lower one.
    if (count <= 0) return -1;
    return std::clamp(level / ENDLESS_BOSS_PERIOD, 0, count - 1);
}

float SpawnRules::CountedHealth(int level, int index) {
    // These templates are the stage's tough ones at any level.
    if (index == 5 || index == 6 || index == 7 || index == 13) return TOUGH_TEMPLATE_HEALTH;
    if (level < 15) return 50;
    if (level < 35) return 60;
    if (level < 65) return 70;
    if (level <= 80) return 80;
    if (level <= 100) return 85;
    if (level <= 120) return 90;
    if (level <= 140) return 95;
    return 100;
}

// The limits include the boss levels 15, 35 and 65 themselves, so each gets its own figure.
float SpawnRules::BossHealth(int level) {
    if (level <= 15) return 2500;
    if (level <= 35) return 5000;
    if (level <= 65) return 7500;
    return 12500;
}

float SpawnRules::MiniBossBonus(int level) {
    if (level < 15) return 0;
    if (level < 35) return 100;
    if (level < 65) return 200;
    if (level < 115) return 300;
    return 400;
}

// 80 s holds two full steps and gives 60; the cap is reached at 700 s.
float SpawnRules::HordeHealth(float hordeSeconds) {
    float steps = std::floor(std::max(hordeSeconds, 0.0f) / 35.0f);
    return std::min(steps * 5 + 50, 150.0f);
}

// Level 11 gives m = 1.3 and speed 2.34; level 35 gives m = 2.02 and is the first to be capped.
SpawnRules::Pace SpawnRules::CountedPace(int level) {
    float m = 1 + static_cast<float>(level - 1) * 0.03f;
    if (m > 2) return {3.6f, 2, true};
    return {1.8f * m, m, false};
}

}  // namespace game
