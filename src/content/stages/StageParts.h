#pragma once
#include "content/stages/StageTheme.h"
#include "engine/scene/GameObject.h"
#include "game/combat/LevelController.h"

namespace content {

// The working parts of a stage, each built under the stage root and wired into
// its LevelController: board, sell area and its label, commander's tower,
// finish zone, loss explosion and spawners.
class StageParts {
public:
    static constexpr int ENEMY_LAYER = 8;
    static constexpr float LABEL_SCALE = 0.012f;  // canvas units to world units for 3D labels

    // The pad with its 16 tiles in index order; sets `pad`.
    static void Board(engine::GameObject& stage, game::LevelController& controller, const StageTheme& theme);
    // The sell area (hidden by scale 0) and the sale label above it; sets `recycle` and `uIRecycle`.
    static void SellArea(engine::GameObject& stage, game::LevelController& controller);
    // The tower by the pad; sets `playerTower` to its top.
    static void Tower(engine::GameObject& stage, game::LevelController& controller, const StageTheme& theme);
    // The "Finished" trigger across the field in front of the pad.
    static void FinishZone(engine::GameObject& stage);
    // The loss explosion, inactive until the round is lost; sets `vfxExplode`.
    static void Explosion(engine::GameObject& stage, game::LevelController& controller);
    // The spawners across the far end of the field; sets `spawnner`.
    static void Spawners(engine::GameObject& stage, game::LevelController& controller, const StageTheme& theme);
};

}  // namespace content
