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

// The root of a stage: what the stage offers (zombie and boss templates, the
// board's pad, the tower, the sell area, the spawners) and its set-up.
class LevelController : public engine::Behaviour<LevelController> {
public:
    static constexpr const char* TYPE_NAME = "LevelController";
    void Reflect(engine::Reflector& r) override;

    // Called once right after the stage is cloned: wires the board, re-creates
    // the saved troops and places the commander.
    void Init();
    // Replaces the commander with a clone of GameManager::skins[value].
    void ChangeCharacter(int value);

    engine::Ref<Player> player;                              // found at Init
    engine::Ref<engine::GameObject> playerTower;             // parent of the commander
    std::vector<engine::Ref<engine::GameObject>> Zombies;    // ordinary zombie templates, at least 17
    engine::Ref<engine::GameObject> pad;                     // the board; its child tiles
    engine::Ref<engine::GameObject> recycle;                 // the sell area
    std::vector<engine::Ref<Tile>> tiles;                    // found at Init, child order
    std::vector<engine::Vec3> allPos;                        // world position of each tile
    std::vector<engine::Ref<engine::GameObject>> boss;       // boss templates, at least one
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

private:
    void SetUpBoard();
};

}  // namespace game
