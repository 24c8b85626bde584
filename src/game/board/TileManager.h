#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Plane.h"
#include "engine/reflect/Reflector.h"
#include "game/core/Singleton.h"

namespace game {

class Tile;

// Turns pointer input into drags and drops of troops between the board's tiles,
// onto equal troops (merge) and onto the sell area. Inert while a fight runs.
class TileManager : public Singleton<TileManager> {
public:
    static constexpr const char* TYPE_NAME = "TileManager";
    void Awake() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

    // One drag step: the troop of the drag source follows the pointer on the drag
    // plane, and the tile under the pointer becomes the source or the drop target.
    void MoveTile();
    // Highlights every other tile whose troop equals the troop on `chara`.
    void CheckTileCanBeUpgrade(Tile& chara);
    // The tile with index `index`, or nullptr when there is none.
    Tile* TileAt(int index) const;
    // Two troops on the board could merge (equal, and not both at the top).
    bool HasMergeablePair() const;

    std::vector<engine::Ref<Tile>> tiles;  // in index order, handed over by the stage set-up
    std::vector<engine::Vec3> allPos;      // home position of each tile
    engine::Ref<Tile> tile;                // drag source
    engine::Ref<Tile> tempTile;            // drop target
    engine::Plane plane;                   // drag plane y = 0
    float distance = 0;
    bool isSell = false;  // the sell area is shown for the current drag

private:
    void Drop();
    // The release over a UI element: the drag ends without a drop.
    void EndDrag();
    void ShowSellArea(bool show);
    // Back to rest: every tile and its troop at home, every pad in the normal colour.
    void ResetTiles();
    void AfterDrop();
    std::optional<engine::Ray> PointerRay() const;
    bool OnBoardScreen() const;
    bool PointerOverUI() const;
};

}  // namespace game
