/*
 * Prepares a stage for its level and makes its zombie clones. Init collects the tiles, swaps in
 * the selected commander, hands the board to TileManager and then sets the spawn limits, in that
 * order. Cloning adds to both zombieList and GameManager::totalZombie; the round rules later walk
 * the list and wait for the count to reach zero, so a zombie made by another path has to be
 * entered in both. The template lookups give an empty reference for a missing entry, which
 * CloneZombie answers with nullptr.
 */
#include "game/combat/LevelController.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/board/TileManager.h"
#include "game/combat/Enemy.h"
#include "game/combat/SpawnRules.h"
#include "game/core/GameManager.h"
#include "game/presentation/ParticleManager.h"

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
    r.Field("roundOver", roundOver);
    r.Method("Init", [this] { Init(); });
}

void LevelController::Init() {
    tiles.clear();
    if (auto board = pad.Lock())
        for (Tile* t : board->GetComponentsInChildren<Tile>(true)) tiles.emplace_back(t);
    // Found first so that ChangeCharacter can destroy it; without a GameManager this commander
    // stays in place.
    player = Owner().GetComponentInChildren<Player>(true);
    zombieList.clear();
    GameManager* game = GameManager::Instance();
    if (game) ChangeCharacter(game->SkinUsed());
    SetUpBoard();
    SetUpRound();
}

void LevelController::SetUpRound() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    const int level = game->Level();
    // The stage's own maxSpawn goes in as an argument and is then overwritten, so a second call
    // would start from the first result.
    maxSpawn = SpawnRules::MaxSpawn(game->TempLevel(), level, maxSpawn);
    // Set but not cleared here: a stage already marked as a boss stage stays one on any level.
    if (SpawnRules::IsBossLevel(level)) isBoss = true;
    OpenExtraSpawners(level);
    maxSpawnBoss = SpawnRules::MaxSpawnBoss(level);
}

void LevelController::OpenExtraSpawners(int level) {
    if (!SpawnRules::MayOpenExtraSpawners(level)) return;
    engine::Random& random = GetWorld().GetRandom();
    // The upper bound counts as exclusive, as the spawner index below relies on, so 0 to 34 pass:
    // 35 values of 100. A stage with spawnBoss already on keeps it whatever the roll.
    if (random.Range(0, 100) < 35) spawnBoss = true;
    if (!spawnBoss || spawnner.empty()) return;
    const int n = SpawnRules::ExtraSpawnerCount(random.Range(0, 100));
    for (int i = 0; i < n; ++i) {
        // Repeats allowed: the same spawner may be picked twice.
        auto& pick = spawnner[static_cast<size_t>(random.Range(0, static_cast<int>(spawnner.size())))];
        if (auto s = pick.Lock()) s->canSpawn = true;
    }
}

Enemy* LevelController::CloneZombie(const engine::Ref<engine::GameObject>& source, engine::Vec3 at) {
    auto original = source.Lock();
    if (!original) return nullptr;
    auto zombie = GetWorld().Instantiate(*original, &Owner());
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->StartParticle("Merge", 2, engine::Ref<engine::GameObject>(zombie));
    zombieList.emplace_back(zombie);
    zombie->GetTransform().SetPosition(at);  // the rotation stays the template's, relative to the stage
    if (GameManager* game = GameManager::Instance()) game->totalZombie += 1;
    Enemy* enemy = zombie->GetComponent<Enemy>();
    if (!enemy) engine::Log::Warning("LevelController: zombie template " + original->name + " has no Enemy");
    return enemy;
}

engine::Ref<engine::GameObject> LevelController::ZombieTemplate(int index) const {
    // The bounds are tested before the subscript, and an unfilled slot counts as missing too.
    if (index < 0 || index >= static_cast<int>(Zombies.size()) || !Zombies[static_cast<size_t>(index)]) {
        engine::Log::Warning("LevelController: no zombie template " + std::to_string(index));
        return nullptr;
    }
    return Zombies[static_cast<size_t>(index)];
}

engine::Ref<engine::GameObject> LevelController::BossTemplate(int level) const {
    const int index = SpawnRules::BossIndex(level, static_cast<int>(boss.size()));
    // A negative index means there is no template to take, so it is tested before it is used as a
    // subscript.
    if (index < 0 || !boss[static_cast<size_t>(index)]) {
        engine::Log::Warning("LevelController: no boss template");
        return nullptr;
    }
    return boss[static_cast<size_t>(index)];
}

void LevelController::SetUpBoard() {
    allPos.clear();
    for (size_t i = 0; i < tiles.size(); ++i) {
        Tile& t = *tiles[i];  // just collected, all alive
        // A tile's value is its index in both tiles and allPos, so the two lists must keep the
        // same order.
        t.value = static_cast<int>(i);
        allPos.push_back(t.Position());
    }
    if (TileManager* board = TileManager::Instance()) {
        board->tiles = tiles;
        board->allPos = allPos;
    }
    // Comes last, once the tiles have their values and TileManager holds both lists.
    if (GameManager* game = GameManager::Instance()) game->LoadCharacters();
}

void LevelController::ChangeCharacter(int value) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // Checked before the old commander is destroyed, so a bad index leaves the present one
    // standing.
    if (value < 0 || value >= static_cast<int>(game->skins.size()) || !game->skins[static_cast<size_t>(value)]) {
        engine::Log::Warning("LevelController: no commander template " + std::to_string(value));
        return;
    }
    if (auto old = player.Lock()) GetWorld().Destroy(old->Owner());
    player.Reset();
    auto tower = playerTower.Lock();
    auto clone = GetWorld().Instantiate(*game->skins[static_cast<size_t>(value)], tower ? tower.get() : &Owner());
    // Stays empty if the template has no Player; arming the commander at round start then does
    // nothing.
    player = clone->GetComponentShared<Player>();
}

}  // namespace game
