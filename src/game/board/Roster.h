#pragma once
#include <array>
#include <memory>

#include "engine/scene/GameObject.h"
#include "game/board/TroopType.h"

namespace game {

class GameManager;
class Tile;
class UIManager;

// Which troop types a summon may draw and which tiles are taken, from the tiles in index order.
struct BoardSurvey {
    std::array<int, TROOP_TYPE_COUNT> miniType{-1, -1, -1, -1, -1, -1};  // 1: a troop of that type is on an open tile
    std::array<bool, BOARD_TILE_COUNT> isPlaced{};                       // locked, or open and occupied
    bool haveSlot = false;                                               // at least one open empty tile
};

// Puts troops on the board and takes them off: summons, sales, and the saved
// board layout. GameManager's board operations call in here.
class Roster {
public:
    explicit Roster(GameManager& game) : game(game) {}

    BoardSurvey Survey() const;
    // Code -1: a random troop; otherwise (tier - 1) * 6 + type. False when no tile is free.
    bool Summon(int unitType);
    void Sell(Tile& tile);
    // A charging screen's purchase: when Money covers `price` and a tile is free, places
    // the troop, takes the price, counts it in TotalBuy and saves the board, all in one
    // flush. False (nothing charged) otherwise.
    bool Buy(int unitType, int price);
    // Writes the board keys and, when they changed, flushes (held back inside a flush group).
    void Save();
    void Load();

    // Refund of a sold troop, in single precision: floor(float(totalBuy * 200) * 0.65f * (star + 1)).
    static int Refund(int totalBuy, int star);
    // Clones the template of (type, tier) onto `tile` with `star` and makes it the tile's
    // troop; nullptr (logged) when there is no such template.
    static std::shared_ptr<engine::GameObject> PlaceTroop(Tile& tile, int type, int tier, int star);
    // Record value Latest...Type of `type`; -1 for a type outside 0..5.
    static int LatestTier(const GameManager& game, int type);
    static void SetLatestTier(GameManager& game, int type, int tier);
    // Shows the preview model (type, tier) and asks for the new-troop popup.
    static void AnnounceTroop(GameManager& game, int type, int tier);
    // Refreshes the current menu screen 0.01 s of game time from now.
    static void RefreshMenuSoon(GameManager& game);
    // The UI manager of `world` if there is one; never creates it.
    static UIManager* FindUI(engine::World& world);

private:
    bool SummonFirstGunner();
    std::array<bool, TROOP_TYPE_COUNT> Candidates(const BoardSurvey& survey) const;
    GameManager& game;
};

}  // namespace game
