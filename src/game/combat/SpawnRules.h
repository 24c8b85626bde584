#pragma once

namespace game {

// The numbers behind a stage's round: how many zombies come, which levels are
// boss levels, how strong and how fast the clones are. Pure functions of the
// level (L, counted from 1) and the stage number, so they are easy to check.
class SpawnRules {
public:
    static constexpr float MINI_BOSS_SCALE = 1.8f;
    static constexpr float MINI_BOSS_COOLDOWN = 20;  // seconds between two mini-boss rolls
    static constexpr float MINI_BOSS_MISS = 0.8f;    // a roll at or below it brings nothing
    static constexpr float FREE_MINI_BOSS_HEALTH = 600;
    static constexpr float COUNTED_MINI_BOSS_HEALTH = 300;
    static constexpr float TOUGH_TEMPLATE_HEALTH = 200;
    static constexpr int ZOMBIE_TEMPLATES = 17;  // indices 0 to 16 are drawn from level 50 on

    // Ordinary zombies of a counted round; `fallback` (the template's value) for
    // a stage number outside 1..4 below level 161. Boss levels give 1. Never below 1.
    static int MaxSpawn(int stage, int level, int fallback);
    // 15, 35, 65 and 160 up to level 160; every multiple of 40 after it.
    static bool IsBossLevel(int level);
    // The cap on mini-bosses of a counted round.
    static int MaxSpawnBoss(int level);
    // Extra spawners may open on this level (a roll decides).
    static bool MayOpenExtraSpawners(int level);
    // How many extra spawners a roll `r` in 0..99 opens: 1, 2 or 3.
    static int ExtraSpawnerCount(int r);

    // Ordinary zombies are drawn from templates 0 to bound - 1 (both modes).
    static int OrdinaryBound(int level);
    // Enlarged zombies of the free-running mini-boss step.
    static int FreeMiniBossBound(int level);
    // Enlarged zombies of the counted mini-boss step.
    static int CountedMiniBossBound(int level);
    // The boss template for `level` among `count`, or -1 when there is none.
    static int BossIndex(int level, int count);

    // Health of an ordinary zombie of template `index` in a counted round.
    static float CountedHealth(int level, int index);
    // Health of the boss of a boss level.
    static float BossHealth(int level);
    // Added to the counted mini-boss's base health.
    static float MiniBossBonus(int level);
    // Health of a horde zombie after `hordeSeconds` of horde play: 50 rising by 5 every 35 s, at most 150.
    static float HordeHealth(float hordeSeconds);

    // Walking speed and animator speed factor of a counted-round zombie.
    struct Pace {
        float speed;
        float animatorFactor;  // multiplies the animator's speed, unless capped
        bool capped;           // past twice the base pace: animator speed is set to 2 instead
    };
    static Pace CountedPace(int level);
};

}  // namespace game
