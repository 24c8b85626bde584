#include "game/combat/LevelController.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/board/TileManager.h"
#include "game/core/GameManager.h"

namespace game {

void LevelController::Reflect(engine::Reflector& r) {
    r.Field("player", player);
    r.Field("playerTower", playerTower);
    r.Refs("Zombies", Zombies);
    r.Field("pad", pad);
    r.Field("recycle", recycle);
    r.Refs("tiles", tiles);
    r.Refs("boss", boss);
    r.Field("isBoss", isBoss);
    r.Field("totalBoss", totalBoss);
    r.Field("spawnBoss", spawnBoss);
    r.Field("usingMaxSpawn", usingMaxSpawn);
    r.Field("maxSpawn", maxSpawn);
    r.Field("currSpawn", currSpawn);
    r.Field("vfxExplode", vfxExplode);
    r.Field("uIRecycle", uIRecycle);
    r.Field("currSpawnBoss", currSpawnBoss);
    r.Field("maxSpawnBoss", maxSpawnBoss);
    r.Refs("spawnner", spawnner);
    r.Refs("zombieList", zombieList);
    r.Method("Init", [this] { Init(); });
}

void LevelController::Init() {
    tiles.clear();
    if (auto board = pad.Lock())
        for (Tile* t : board->GetComponentsInChildren<Tile>(true)) tiles.emplace_back(t);
    player = Owner().GetComponentInChildren<Player>(true);
    zombieList.clear();
    GameManager* game = GameManager::Instance();
    if (game) ChangeCharacter(game->SkinUsed());
    SetUpBoard();
}

void LevelController::SetUpBoard() {
    allPos.clear();
    for (size_t i = 0; i < tiles.size(); ++i) {
        Tile& t = *tiles[i];  // just collected, all alive
        t.value = static_cast<int>(i);
        allPos.push_back(t.Position());
    }
    if (TileManager* board = TileManager::Instance()) {
        board->tiles = tiles;
        board->allPos = allPos;
    }
    if (GameManager* game = GameManager::Instance()) game->LoadCharacters();
}

void LevelController::ChangeCharacter(int value) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    if (value < 0 || value >= static_cast<int>(game->skins.size()) || !game->skins[static_cast<size_t>(value)]) {
        engine::Log::Warning("LevelController: no commander template " + std::to_string(value));
        return;
    }
    if (auto old = player.Lock()) GetWorld().Destroy(old->Owner());
    player.Reset();
    auto tower = playerTower.Lock();
    auto clone = GetWorld().Instantiate(*game->skins[static_cast<size_t>(value)], tower ? tower.get() : &Owner());
    player = clone->GetComponentShared<Player>();
}

}  // namespace game
