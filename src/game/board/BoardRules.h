#pragma once
#include "engine/core/Math.h"
#include "game/ui/UISTATE.h"

namespace game {

class GameManager;
class Tile;

// Which tiles are open, and how a tile shows its state.
class BoardRules {
public:
    // Tiles 0 to ALWAYS_OPEN are open at every level (ten unit slots plus two).
    static constexpr int ALWAYS_OPEN = 12;
    static constexpr int LEVELS_PER_TILE = 5;

    // Opens the tiles the level allows, hides the rest and labels the next one to open.
    static void ApplyOpenTiles(GameManager& game);
    // The level at which the next locked tile opens: the next multiple of 5 above `level`.
    static int NextOpeningLevel(int level) { return level / LEVELS_PER_TILE * LEVELS_PER_TILE + LEVELS_PER_TILE; }
    // Pad colour `index` of GameManager::padColor (0 normal, 1 source, 2 merge, 3 next to open).
    static void PaintPad(const GameManager& game, Tile& tile, int index);
    // The screens on which troops can be dragged.
    static bool IsBoardScreen(UISTATE state);

private:
    static void HideTile(Tile& tile);
    static void OpenTile(Tile& tile);
    static void ShowNextToOpen(const GameManager& game, Tile& tile);
};

}  // namespace game
