#pragma once
#include <string>
#include <vector>

#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "game/combat/Bazooka.h"
#include "game/combat/Bomber.h"
#include "game/combat/Flamethrower.h"
#include "game/combat/Gunner.h"
#include "game/combat/Sniper.h"
#include "game/combat/Technician.h"

namespace game {

class Tile;

// A troop standing on a board tile: type (which weapon), tier and star. Two
// equal troops merge into one stronger troop.
class Character : public engine::Behaviour<Character> {
public:
    static constexpr const char* TYPE_NAME = "Character";
    void Reflect(engine::Reflector& r) override;
    void Start() override;

    // "Prefabs/Units/<name>/S00<type + 1>_0<tier>", e.g. Prefabs/Units/Gunner/S001_01.
    static std::string TemplatePath(int type, int tier);

    int Type() const { return type; }
    int MiniType() const { return miniType; }
    int Star() const { return star; }
    // Sets the star (clamped to 0..2) without refreshing the display; SetStar() does that.
    void SetStarValue(int value);
    // For templates: the troop's type and tier before it first starts.
    void SetIdentity(int troopType, int tier);

    // Looks up the weapon behaviours and takes type and tier from the one present.
    void FindWeapon();
    // The weapon behaviour present, first in type order; nullptr when there is none.
    TroopWeapon* Weapon() const;
    // Shows star + 1 icons in the tier's sprite and hands the star to the weapon.
    void SetStar();
    // Merges this dragged troop into the troop on `tile`; `oldTile` is where it came from.
    void Upgrade(Tile& tile, Tile& oldTile);
    // Moves this troop onto the empty tile `tile` from `oldTile`.
    void MoveCharacter(Tile& tile, Tile& oldTile);

    engine::Ref<Gunner> gunner;
    engine::Ref<Bomber> bomber;
    engine::Ref<Sniper> sniper;
    engine::Ref<Bazooka> bazooka;
    engine::Ref<Technician> technician;
    engine::Ref<Flamethrower> flamethrower;
    std::vector<engine::Ref<engine::Image>> stars;  // star icons, at least 3
    std::vector<std::string> starSpr;               // icon sprite per tier, entry tier - 1

private:
    void MergeStar(Character& target, Tile& oldTile);
    void MergeTier(Tile& tile, Tile& oldTile);
    // The merge's look on `merged`: a punch of its scale and the "Merge" burst.
    static void Pop(Character& merged);
    // This troop is used up by a merge: its tile empties and it is destroyed.
    void Consume(Tile& oldTile);
    int type = 0;
    int miniType = 1;
    int star = 0;
};

}  // namespace game
