/*
 * Puts troops on the board, takes them off for money, and copies the board to and from the
 * player's record. A purchase runs through Buy and Summon, which surveys the tiles, settles type
 * and tier and calls PlaceTroop; money is taken only after that has worked. The tiles' character
 * references are the live board: Save copies them into the record row by row, and Load rebuilds
 * them through PlaceTroop. The latest tier kept per type, negative until the type is first
 * obtained, helps decide what can be drawn and what is announced.
 */
#include "game/board/Roster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/World.h"
#include "game/board/Character.h"
#include "game/board/Tile.h"
#include "game/board/TileManager.h"
#include "game/board/TroopPreview.h"
#include "game/combat/LevelController.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {
constexpr float SALE_LABEL_SECONDS = 1;
constexpr float MENU_REFRESH_SECONDS = 0.01f;

TileManager* Board() { return TileManager::Instance(); }
}  // namespace

BoardSurvey Roster::Survey() const {
    BoardSurvey survey;
    TileManager* board = Board();
    if (!board) return survey;
    for (size_t i = 0; i < board->tiles.size() && i < survey.isPlaced.size(); ++i) {
        const Tile* tile = board->tiles[i].Get();
        // isUnlock is true for a locked tile. Locked and missing tiles count as taken, so the
        // search for a free tile passes over them.
        if (!tile || tile->isUnlock) {
            survey.isPlaced[i] = true;
            continue;
        }
        if (auto troop = tile->character.Lock()) {
            survey.isPlaced[i] = true;
            if (IsTroopType(troop->Type())) survey.miniType[static_cast<size_t>(troop->Type())] = 1;
        } else {
            survey.haveSlot = true;
        }
    }
    return survey;
}

std::array<bool, TROOP_TYPE_COUNT> Roster::Candidates(const BoardSurvey& survey) const {
    std::array<bool, TROOP_TYPE_COUNT> candidate{};
    // A recorded tier of 0 or more keeps a type drawable after its last troop has left the board.
    for (int t = 0; t < TROOP_TYPE_COUNT; ++t)
        candidate[static_cast<size_t>(t)] = survey.miniType[static_cast<size_t>(t)] != -1 || LatestTier(game, t) >= 0;
    return candidate;
}

bool Roster::Summon(int unitType) {
    const BoardSurvey survey = Survey();
    if (!survey.haveSlot) return false;
    std::array<bool, TROOP_TYPE_COUNT> candidate = Candidates(survey);
    bool any = false;
    for (bool c : candidate) any = any || c;
    if (!any) return SummonFirstGunner();

    const int level = game.Level();
    for (int t = 1; t < TROOP_TYPE_COUNT; ++t)
        if (level >= TROOP_UNLOCK_LEVEL[static_cast<size_t>(t)]) candidate[static_cast<size_t>(t)] = true;
    engine::Random& random = game.GetWorld().GetRandom();
    // Draws again until a candidate comes up. The early return above has made sure there is one,
    // so the loop can end.
    int type = random.Range(0, TROOP_TYPE_COUNT);
    while (!candidate[static_cast<size_t>(type)]) type = random.Range(0, TROOP_TYPE_COUNT);
    int tier = 1;

    size_t free = 0;
    while (survey.isPlaced[free]) free++;  // haveSlot promises one
    // A given code replaces the draw. Code 14 is type 14 % 6 = 2 and tier floor(14 / 6) + 1 = 3.
    if (unitType != -1) {
        type = unitType % TROOP_TYPE_COUNT;
        tier = static_cast<int>(std::floor(static_cast<float>(unitType) / static_cast<float>(TROOP_TYPE_COUNT))) + 1;
    }
    Tile* target = Board()->TileAt(static_cast<int>(free));
    // A code outside 0..29 has no template: nothing is placed, so nothing may be charged.
    if (!target || !PlaceTroop(*target, type, tier, 0)) return false;
    // Type 0 is recorded and announced in SummonFirstGunner. Storing 0 marks the type as obtained,
    // so its next summon skips this.
    if (type >= 1 && LatestTier(game, type) < 0) {
        SetLatestTier(game, type, 0);
        AnnounceTroop(game, type, 1);
    }
    return true;
}

bool Roster::SummonFirstGunner() {
    Tile* first = Board()->TileAt(0);
    if (first && !first->character) PlaceTroop(*first, static_cast<int>(TROOP_TYPE::GUNNER), 1, 0);
    const int gunner = static_cast<int>(TROOP_TYPE::GUNNER);
    if (LatestTier(game, gunner) < 0) {
        SetLatestTier(game, gunner, 0);
        AnnounceTroop(game, gunner, 1);
    }
    return true;
}

// The product is taken in 64 bits because totalBuy * 200 leaves the int range above 10737418. A
// totalBuy of 10 with star 2 gives 2000, then 1300, then 3900.
int Roster::Refund(int totalBuy, int star) {
    // Single precision on purpose: TotalBuy 7 refunds 909, not 910.
    const float bought = static_cast<float>(static_cast<int64_t>(totalBuy) * 200);
    const float share = bought * 0.65f;
    const float refund = share * static_cast<float>(star + 1);
    // 2147483520 is the largest float below 2 to the power 31, so the cast stays in range.
    return static_cast<int>(std::clamp(std::floor(refund), 0.0f, 2147483520.0f));
}

void Roster::Sell(Tile& tile) {
    auto troop = tile.character.Lock();
    if (!troop) return;
    const int refund = Refund(game.TotalBuy(), troop->Star());
    game.AddMoney(refund);
    engine::Ref<UIRecycle> label;
    if (auto stage = game.levelController.Lock()) label = stage->uIRecycle;
    if (auto shown = label.Lock()) {
        shown->SetText(std::to_string(refund));  // the label puts the "+" in front
        shown->Owner().SetActive(true);
        game.StartTask(game.Wait(
            [label] {
                if (auto l = label.Lock()) l->Owner().SetActive(false);
            },
            SALE_LABEL_SECONDS));
    }
    RefreshMenuSoon(game);
    game.GetWorld().Destroy(troop->Owner());
    // Save reads the tiles, so the reference is cleared first and the sold troop's row is written
    // as empty.
    tile.character.Reset();
    Save();
}

void Roster::Save() {
    TileManager* board = Board();
    UserData& record = game.MutableRecord();
    for (int i = 0; i < UserData::BOARD_TILES; ++i) {
        auto& row = record.characters[static_cast<size_t>(i)];
        // Starting from -1 wipes what the row held before, so a tile that is now empty is stored
        // as empty.
        row = {-1, -1, -1};
        Tile* tile = board ? board->TileAt(i) : nullptr;
        if (auto troop = tile ? tile->character.Lock() : nullptr)
            row = {troop->Type(), troop->MiniType(), troop->Star()};
    }
    // Inside the action's flush group this joins the money change of the same action; a
    // tap that moved nothing writes nothing.
    if (record.SaveCharacter(game.GetWorld().Prefs())) game.GetWorld().Prefs().Flush();
}

bool Roster::Buy(int unitType, int price) {
    if (game.Money() < price) return false;
    engine::FlushGroup oneWrite(game.GetWorld().Prefs());
    // Summon comes before Spend, so a full board or an unknown code leaves no payment to undo.
    if (!Summon(unitType)) return false;
    game.Spend(price);
    // At the int maximum the count stays put instead of overflowing.
    if (game.TotalBuy() < std::numeric_limits<int>::max()) game.SetTotalBuy(game.TotalBuy() + 1);
    Save();
    return true;
}

void Roster::Load() {
    UserData& record = game.MutableRecord();
    record.LoadCharacters(game.GetWorld().Prefs());
    TileManager* board = Board();
    if (!board) return;
    for (int i = 0; i < UserData::BOARD_TILES; ++i) {
        const auto& row = record.characters[static_cast<size_t>(i)];
        // -1 marks an empty tile and is skipped quietly; other unknown values are reported below.
        if (row[0] == -1 || row[1] == -1) continue;
        Tile* tile = board->TileAt(i);
        if (!tile) continue;
        if (!IsTroopType(row[0]) || !IsTroopTier(row[1])) {
            engine::Log::Warning("Board tile " + std::to_string(i) + " holds no known troop (" +
                                 std::to_string(row[0]) + ", " + std::to_string(row[1]) + "); left empty");
            continue;
        }
        const int star = std::clamp(row[2], 0, TROOP_STAR_MAX);
        if (star != row[2])
            engine::Log::Warning("Board tile " + std::to_string(i) + " holds star " + std::to_string(row[2]) +
                                 "; clamped to " + std::to_string(star));
        // PlaceTroop only stores the star. SetStar shows it now and finds the weapon, without
        // waiting for Start.
        if (auto troop = PlaceTroop(*tile, row[0], row[1], star))
            if (auto* c = troop->GetComponent<Character>()) c->SetStar();
    }
}

// The tile must be empty: a troop already there is not destroyed, only its reference is replaced.
std::shared_ptr<engine::GameObject> Roster::PlaceTroop(Tile& tile, int type, int tier, int star) {
    engine::World& world = tile.GetWorld();
    const std::string path = Character::TemplatePath(type, tier);
    auto prefab = IsTroopType(type) ? world.Resources().Load(path).prefab : nullptr;
    if (!prefab) {
        engine::Log::Error("No troop template at " + path);
        return nullptr;
    }
    auto troop = world.Instantiate(*prefab, &tile.Owner());
    auto character = troop->GetComponentShared<Character>();
    if (!character) {
        engine::Log::Error("Troop template " + path + " has no Character");
        // Without this the unusable clone would stay in the scene as a child of the tile.
        world.Destroy(*troop);
        return nullptr;
    }
    character->SetStarValue(star);
    tile.character = character;
    return troop;
}

int Roster::LatestTier(const GameManager& game, int type) {
    switch (type) {
        case 0: return game.LatestGunnerType();
        case 1: return game.LatestBomberType();
        case 2: return game.LatestSniperType();
        case 3: return game.LatestBazookaType();
        case 4: return game.LatestTechnicianType();
        case 5: return game.LatestFlamethrowerType();
        default: return -1;
    }
}

// The cases must pair up with those in LatestTier; a type outside 0 to 5 is ignored.
void Roster::SetLatestTier(GameManager& game, int type, int tier) {
    switch (type) {
        case 0: game.SetLatestGunnerType(tier); break;
        case 1: game.SetLatestBomberType(tier); break;
        case 2: game.SetLatestSniperType(tier); break;
        case 3: game.SetLatestBazookaType(tier); break;
        case 4: game.SetLatestTechnicianType(tier); break;
        case 5: game.SetLatestFlamethrowerType(tier); break;
        default: break;
    }
}

void Roster::AnnounceTroop(GameManager& game, int type, int tier) {
    if (auto preview = game.troopPreview.Lock()) preview->SetTroop(type, tier);
    if (auto* ui = FindUI(game.GetWorld())) ui->UIState(UISTATE::NEW_TROOP, 0, type, tier);
}

// The wait lets the caller finish first: Sell asks for the refresh before its tile is emptied. The
// UI is looked up when the task fires, because it may not exist by then.
void Roster::RefreshMenuSoon(GameManager& game) {
    engine::World* world = &game.GetWorld();
    game.StartTask(game.Wait(
        [world] {
            if (auto* ui = FindUI(*world)) ui->UpdateUIMenu();
        },
        MENU_REFRESH_SECONDS));
}

UIManager* Roster::FindUI(engine::World& world) { return UIManager::Find(&world); }

}  // namespace game
