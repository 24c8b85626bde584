/*
 * Turns the pointer into drags of troops across the board. While the pointer is held, Update calls
 * MoveTile, which keeps the source in tile and the latest other tile under the pointer in
 * tempTile. A release on the board goes to Drop, which sells, merges or moves and then saves; a
 * release over the UI goes to EndDrag, which cancels. Both clear tile, tempTile and isSell and let
 * ResetTiles put tiles and troops back at the positions in allPos, so a troop that found no place
 * returns to its own tile.
 */
#include "game/board/TileManager.h"

#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenFactory.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UISystem.h"
#include "game/board/BoardRules.h"
#include "game/board/Character.h"
#include "game/board/Tile.h"
#include "game/board/TroopType.h"
#include "game/combat/LevelController.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {
constexpr float SELL_AREA_SECONDS = 0.5f;

// Troop colliders sit on "Ignore Raycast" so they never hide the tiles from the drag ray.
int DragRayMask() { return engine::LayerMask::EVERYTHING & ~engine::LayerMask::GetMask("Ignore Raycast"); }

// The tile that owns the collider hit: on the collider's object or one of its parents.
Tile* TileOf(engine::GameObject* object) {
    for (; object; object = object->GetTransform().Parent())
        if (auto* tile = object->GetComponent<Tile>()) return tile;
    return nullptr;
}

// These are the three values Character::Upgrade compares, so the two tests have to change
// together.
bool SameTroop(const Character& a, const Character& b) {
    return a.Type() == b.Type() && a.MiniType() == b.MiniType() && a.Star() == b.Star();
}
}  // namespace

// Level ground at height 0, facing up; dragged troops are kept on it.
void TileManager::Awake() { plane = engine::Plane({0, 1, 0}, {0, 0, 0}); }

void TileManager::Reflect(engine::Reflector& r) {
    r.Refs("tiles", tiles);
    r.Field("tile", tile);
    r.Field("tempTile", tempTile);
    r.Field("distance", distance);
    r.Field("isSell", isSell);
    r.Method("MoveTile", [this] { MoveTile(); });
}

Tile* TileManager::TileAt(int index) const {
    if (index < 0 || index >= static_cast<int>(tiles.size())) return nullptr;
    return tiles[static_cast<size_t>(index)].Get();
}

void TileManager::Update() {
    GameManager* game = GameManager::Instance();
    if (!game || game->IsGameplay()) return;
    const engine::Input& input = GetWorld().GetInput();
    const bool overUI = PointerOverUI();
    // A held pointer that strays over the UI neither moves nor ends the drag; it goes on once the
    // pointer is clear again.
    if (input.PointerHeld() && !overUI) {
        if (OnBoardScreen()) MoveTile();
        return;
    }
    if (!input.PointerUp()) return;
    if (overUI)
        EndDrag();
    else
        Drop();
}

void TileManager::MoveTile() {
    std::optional<engine::Ray> ray = PointerRay();
    if (!ray) return;
    // The first call of a drag finds no source here and only picks one below; the troop follows
    // from the next call.
    if (Tile* source = tile.Get()) {
        std::optional<float> enter = plane.Raycast(*ray);
        auto troop = source->character.Lock();
        if (enter && troop) {
            distance = *enter;
            // A ray from (0, 10, 0) along (0, -0.8, 0.6) meets the plane at distance 12.5, which
            // puts the troop at (0, 0, 7.5).
            engine::Vec3 p = ray->origin + ray->direction * distance;
            // The flag makes the sell area open once per drag; without it each call would restart
            // the scaling.
            if (!isSell) {
                ShowSellArea(true);
                isSell = true;
            }
            troop->Owner().GetTransform().SetPosition({p.x, 0, p.z});
            if (GameManager* game = GameManager::Instance()) BoardRules::PaintPad(*game, *source, 1);
            CheckTileCanBeUpgrade(*source);
        }
    }
    auto* physics = GetWorld().System<engine::Physics>();
    if (!physics) return;
    auto hit = physics->Raycast(*ray, std::numeric_limits<float>::infinity(), DragRayMask());
    // Missing the tiles leaves tempTile as it was, so the last tile passed over is still the
    // target.
    if (!hit || !hit->collider || hit->collider->Owner().tag != "Tile") return;
    Tile* under = TileOf(&hit->collider->Owner());
    if (!under) return;
    // The first tile hit becomes the source. Coming back to it clears the target, so a release
    // there merges and moves nothing.
    if (!tile)
        tile = under;
    else if (under->value == tile->value)
        tempTile.Reset();
    else
        tempTile = under;
}

void TileManager::CheckTileCanBeUpgrade(Tile& chara) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->CheckTile();
    auto dragged = chara.character.Lock();
    if (!dragged) return;
    for (auto& ref : tiles) {
        Tile* other = ref.Get();
        if (!other || other->value == chara.value) continue;
        if (auto troop = other->character.Lock(); troop && SameTroop(*troop, *dragged))
            BoardRules::PaintPad(*game, *other, 2);
    }
}

// Compares each pair at most once. Skipping a troop at the top tier and star is enough, because
// its only possible partner is its equal.
bool TileManager::HasMergeablePair() const {
    std::vector<const Character*> troops;
    for (const auto& ref : tiles)
        if (const Tile* t = ref.Get())
            if (const Character* troop = t->character.Get()) troops.push_back(troop);
    for (size_t i = 0; i < troops.size(); ++i) {
        const Character& a = *troops[i];
        if (a.MiniType() >= TROOP_TIER_MAX && a.Star() >= TROOP_STAR_MAX) continue;  // the top never merges
        for (size_t j = i + 1; j < troops.size(); ++j)
            if (SameTroop(a, *troops[j])) return true;
    }
    return false;
}

void TileManager::Drop() {
    // A sale's refund, a merge's new tier and the board they leave are one write.
    engine::FlushGroup oneWrite(GetWorld().Prefs());
    GameManager* game = GameManager::Instance();
    isSell = false;
    ShowSellArea(false);
    Tile* source = tile.Get();
    auto* physics = GetWorld().System<engine::Physics>();
    std::optional<engine::Ray> ray = PointerRay();
    if (game && physics && ray && source && source->character) {
        auto hit = physics->Raycast(*ray, std::numeric_limits<float>::infinity(), DragRayMask());
        if (hit && hit->collider && hit->collider->Owner().tag == "Sell") game->SellCharacter(*source);
    }
    // A sale has already emptied the source, so a target left over from the way to the sell area
    // finds no troop to move.
    if (Tile* target = tempTile.Get(); target && source) {
        // An occupied target only ever merges; unequal troops are never swapped.
        if (auto troop = source->character.Lock()) {
            if (target->character)
                troop->Upgrade(*target, *source);
            else if (!target->isUnlock)
                troop->MoveCharacter(*target, *source);
        }
    }
    tile.Reset();
    tempTile.Reset();
    // Each troop is placed by the tile that now refers to it, so this has to follow the merge or
    // move.
    ResetTiles();
    if (game) game->SaveCharacters();
    AfterDrop();
}

// No save here, unlike in Drop: cancelling changes no tile's troop.
void TileManager::EndDrag() {
    isSell = false;
    ShowSellArea(false);
    tile.Reset();
    tempTile.Reset();
    ResetTiles();
    AfterDrop();
}

void TileManager::AfterDrop() {
    GameManager* game = GameManager::Instance();
    if (game && OnBoardScreen()) game->CheckTile();
}

void TileManager::ResetTiles() {
    GameManager* game = GameManager::Instance();
    for (size_t i = 0; i < tiles.size(); ++i) {
        Tile* t = tiles[i].Get();
        if (!t) continue;
        // allPos runs parallel to tiles; a tile without an entry stays where it is.
        if (i < allPos.size()) {
            t->Owner().GetTransform().SetPosition(allPos[i]);
            if (auto troop = t->character.Lock()) troop->Owner().GetTransform().SetPosition(allPos[i]);
        }
        if (game) BoardRules::PaintPad(*game, *t, 0);
    }
}

void TileManager::ShowSellArea(bool show) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    auto stage = game->levelController.Lock();
    auto area = stage ? stage->recycle.Lock() : nullptr;
    if (!area) return;
    // An opening scale still running would compete with the closing one for the same object.
    GetWorld().Tweens().Kill(area.get());
    float s = show ? 1.0f : 0.0f;
    engine::tween::Scale(*area, {s, s, s}, SELL_AREA_SECONDS);
}

// Without a game or camera there is no ray: MoveTile then does nothing, and Drop skips only the
// sale.
std::optional<engine::Ray> TileManager::PointerRay() const {
    GameManager* game = GameManager::Instance();
    auto camera = game ? game->cam.Lock() : nullptr;
    if (!camera) return std::nullopt;
    engine::World& world = GetWorld();
    const engine::Screen& screen = world.GetScreen();
    return engine::Physics::ScreenPointToRay(*camera, world.GetInput().PointerPosition(),
                                             {static_cast<float>(screen.width), static_cast<float>(screen.height)});
}

bool TileManager::OnBoardScreen() const {
    // Looked up, not created: a board without a UI (tests, tools) counts as the menu.
    auto* ui = UIManager::Find(&GetWorld());
    return BoardRules::IsBoardScreen(ui ? ui->currState : UISTATE::MENU);
}

bool TileManager::PointerOverUI() const {
    // Without a UI system nothing counts as covering the board.
    auto* ui = GetWorld().System<engine::UISystem>();
    return ui && ui->IsPointerOverUI();
}

}  // namespace game
