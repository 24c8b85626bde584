#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "game/board/Tile.h"
#include "game/combat/Player.h"
#include "game/combat/Spawnner.h"
#include "game/ui/UIRecycle.h"

namespace game {

class Enemy;

// The root of a stage: what the stage offers (zombie and boss templates, the
// board's pad, the tower, the sell area, the spawners), its set-up for the
// current level, and the cloning of its zombies.
class LevelController : public engine::Behaviour<LevelController> {
public:
    static constexpr const char* TYPE_NAME = "LevelController";
    void Reflect(engine::Reflector& r) override;

    // Called once right after the stage is cloned: wires the board, re-creates
    // the saved troops, places the commander and sets the round up for the level.
    void Init();
    // Replaces the commander with a clone of GameManager::skins[value].
    void ChangeCharacter(int value);

    // Clones `source` under the stage at world position `at`, lists it in
    // zombieList and counts it alive; its Enemy, or nullptr without one.
    Enemy* CloneZombie(const engine::Ref<engine::GameObject>& source, engine::Vec3 at);
    // Zombies[index], or nothing (logged) when the stage has no such template.
    engine::Ref<engine::GameObject> ZombieTemplate(int index) const;
    // The boss template of `level`, clamped to the last one.
    engine::Ref<engine::GameObject> BossTemplate(int level) const;

    engine::Ref<Player> player;                            // found at Init
    engine::Ref<engine::GameObject> playerTower;           // parent of the commander
    std::vector<engine::Ref<engine::GameObject>> Zombies;  // ordinary zombie templates, at least 17
    engine::Ref<engine::GameObject> pad;                   // the board; its child tiles
    engine::Ref<engine::GameObject> recycle;               // the sell area
    std::vector<engine::Ref<Tile>> tiles;                  // found at Init, child order
    std::vector<engine::Vec3> allPos;                      // world position of each tile
    std::vector<engine::Ref<engine::GameObject>> boss;     // boss templates, at least one
    bool isBoss = false;
    int totalBoss = 1;
    bool spawnBoss = false;
    bool usingMaxSpawn = false;
    int maxSpawn = 25;
    int currSpawn = 0;
    engine::Ref<engine::GameObject> vfxExplode;
    engine::Ref<UIRecycle> uIRecycle;  // the sale label
    int currSpawnBoss = 0;
    int maxSpawnBoss = 0;
    std::vector<engine::Ref<Spawnner>> spawnner;
    std::vector<engine::Ref<engine::GameObject>> zombieList;  // every clone, in cloning order
    bool roundOver = false;                                   // the round on this stage has been won or lost

private:
    void SetUpBoard();
    void SetUpRound();
    void OpenExtraSpawners(int level);
};

}  // namespace game
