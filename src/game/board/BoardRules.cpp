/*
 * Lays out the board for the current level in one pass over the tiles: each is hidden, then
 * opened, shown as the next to open, or left hidden. Everything is derived again from the level,
 * so a repeated call clears a label left on a tile that has since opened.
 */
#include "game/board/BoardRules.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "game/board/Tile.h"
#include "game/board/TileManager.h"
#include "game/core/GameManager.h"

namespace game {
namespace {
// A reference that is gone, is not a component or has no owner is passed over silently.
void ShowObjectOf(const engine::RefBase& ref, bool on) {
    if (auto o = ref.LockObject())
        if (auto* c = dynamic_cast<engine::Component*>(o.get()))
            if (auto owner = c->OwnerShared()) owner->SetActive(on);
}
}  // namespace

void BoardRules::ApplyOpenTiles(GameManager& game) {
    TileManager* board = TileManager::Instance();
    if (!board) return;
    const int level = game.Level();
    int opensLeft = level / LEVELS_PER_TILE;
    bool labelled = false;
    for (int i = 0; i < static_cast<int>(board->tiles.size()); ++i) {
        Tile* tile = board->tiles[static_cast<size_t>(i)].Get();
        // An empty slot uses up neither an opening nor the label.
        if (!tile) continue;
        HideTile(*tile);
        if (i <= ALWAYS_OPEN) {
            OpenTile(*tile);
        } else if (opensLeft > 0) {
            // With opensLeft at 2, the first two tiles past ALWAYS_OPEN open, the third gets the
            // label and the rest stay hidden.
            OpenTile(*tile);
            opensLeft--;
        } else if (!labelled) {
            labelled = true;
            ShowNextToOpen(game, *tile);
            if (auto label = tile->textWave.Lock())
                label->text = "Reach Wave " + std::to_string(NextOpeningLevel(level));
        }
    }
}

void BoardRules::HideTile(Tile& tile) {
    tile.Owner().SetActive(false);
    ShowObjectOf(tile.textWave, false);
}

void BoardRules::OpenTile(Tile& tile) {
    tile.Owner().SetActive(true);
    // ShowNextToOpen() also activates its tile but leaves this flag as it was.
    tile.isUnlock = false;
    ShowObjectOf(tile.meshRenderer, true);
}

void BoardRules::ShowNextToOpen(const GameManager& game, Tile& tile) {
    tile.Owner().SetActive(true);
    PaintPad(game, tile, 3);
    ShowObjectOf(tile.meshRenderer, true);
    ShowObjectOf(tile.textWave, true);
}

void BoardRules::PaintPad(const GameManager& game, Tile& tile, int index) {
    auto pad = tile.meshRenderer.Lock();
    // An index outside padColor keeps the pad's present colour.
    if (!pad || index < 0 || index >= static_cast<int>(game.padColor.size())) return;
    pad->color = game.padColor[static_cast<size_t>(index)];
}

bool BoardRules::IsBoardScreen(UISTATE state) {
    switch (state) {
        case UISTATE::MENU:
        case UISTATE::MENU_HORDE:
        case UISTATE::NEW_TROOP:
        case UISTATE::UPGRADE:
        case UISTATE::BASE: return true;
        default: return false;
    }
}

}  // namespace game
