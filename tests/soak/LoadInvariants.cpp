/*
 * Inspects a running world for broken rules about money, the saved board and the zombie count, and
 * reads the process's log errors and memory use. Each world check opens a scope on the world
 * before it looks up objects. It returns nothing both when the rule holds and when there is
 * nothing to compare, so silence does not prove that a comparison took place. Log errors stay out
 * of CheckAll because reading them uses them up, so callers must collect them separately.
 */
#include "soak/LoadInvariants.h"

#include <unistd.h>

#include <array>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/board/Character.h"
#include "game/board/Tile.h"
#include "game/board/TileManager.h"
#include "game/combat/Enemy.h"
#include "game/combat/LevelController.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"

namespace load {
namespace {

using Row = std::array<int, game::UserData::TILE_SLOTS>;

std::string RowText(const Row& row) {
    return std::to_string(row[0]) + " " + std::to_string(row[1]) + " " + std::to_string(row[2]);
}

// An empty tile reads as -1 -1 -1, the same values SavedRow gives for keys that are absent, so an
// empty tile that was never saved counts as equal.
Row LiveRow(const game::Tile& tile) {
    auto troop = tile.character.Lock();
    if (!troop) return {-1, -1, -1};
    return {troop->Type(), troop->MiniType(), troop->Star()};
}

Row SavedRow(const engine::PreferenceStore& store, int tile) {
    Row row{};
    for (int slot = 0; slot < game::UserData::TILE_SLOTS; ++slot)
        row[static_cast<size_t>(slot)] = store.GetInt(game::UserData::CharacterKey(tile, slot), -1);
    return row;
}

game::GameManager* Game(engine::World& world) { return world.FindObjectOfType<game::GameManager>(true); }

}  // namespace

std::optional<std::string> LoadInvariants::MoneyNotNegative(engine::World& world) {
    engine::World::Scope scope(world);
    game::GameManager* gm = Game(world);
    if (!gm) return std::nullopt;
    // Money is tested first, so when both amounts are negative only this one is reported.
    if (gm->Money() < 0) return "Money is " + std::to_string(gm->Money());
    if (gm->TempMoney() < 0) return "TempMoney is " + std::to_string(gm->TempMoney());
    return std::nullopt;
}

std::optional<std::string> LoadInvariants::SavedBoardMatchesLive(engine::World& world) {
    engine::World::Scope scope(world);
    auto* board = world.FindObjectOfType<game::TileManager>(true);
    if (!board) return std::nullopt;
    std::vector<const game::Tile*> tiles;
    // All tiles are gathered before any is compared: a board that is only partly there is skipped
    // as a whole and never reported as a mismatch on its first tiles.
    for (int i = 0; i < game::UserData::BOARD_TILES; ++i) {
        const game::Tile* tile = board->TileAt(i);
        if (!tile || tile->Owner().Destroyed()) return std::nullopt;  // a stage on its way out or not yet in
        tiles.push_back(tile);
    }
    for (int i = 0; i < game::UserData::BOARD_TILES; ++i) {
        Row live = LiveRow(*tiles[static_cast<size_t>(i)]);
        Row saved = SavedRow(world.Prefs(), i);
        if (live != saved)
            return "tile " + std::to_string(i) + " holds " + RowText(live) + " but the store says " + RowText(saved);
    }
    return std::nullopt;
}

std::optional<std::string> LoadInvariants::ZombieCountMatchesLive(engine::World& world) {
    engine::World::Scope scope(world);
    game::GameManager* gm = Game(world);
    auto stage = gm ? gm->levelController.Lock() : nullptr;
    if (!gm || !stage) return std::nullopt;
    // A new stage starts with an empty list while the counter still holds the last
    // round's count until the next round resets it: nothing to compare then.
    if (!gm->IsGameplay() && stage->zombieList.empty()) return std::nullopt;
    int live = 0;
    // Entries can outlive their zombies, so expired and destroyed ones are passed over, as are
    // those already dead but still in the list. With five entries, one destroyed and one dead, the
    // counter must say 3.
    for (const auto& entry : stage->zombieList) {
        auto zombie = entry.Lock();
        if (!zombie || zombie->Destroyed()) continue;
        const game::Enemy* enemy = zombie->GetComponent<game::Enemy>();
        if (enemy && !enemy->IsDead()) live++;
    }
    if (live == gm->totalZombie) return std::nullopt;
    return "totalZombie is " + std::to_string(gm->totalZombie) + " but " + std::to_string(live) +
           " zombies are alive on the stage";
}

std::vector<std::string> LoadInvariants::CheckAll(engine::World& world) {
    std::vector<std::string> broken;
    for (auto check : {MoneyNotNegative, SavedBoardMatchesLive, ZombieCountMatchesLive})
        if (auto what = check(world)) broken.push_back(*what);
    return broken;
}

std::vector<std::string> LoadInvariants::TakeLogErrors() {
    std::vector<std::string> errors;
    for (const engine::LogLine& line : engine::Log::TakeSince())
        if (line.level == engine::LogLevel::ERROR) errors.push_back(line.text);
    return errors;
}

long long LoadInvariants::ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    // The first two fields are the total and resident sizes, counted in pages, hence the
    // multiplication: 1000 resident pages of 4096 bytes give 4096000.
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<long long>(::sysconf(_SC_PAGESIZE));
}

}  // namespace load
