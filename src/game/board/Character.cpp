/*
 * Keeps a troop's type, tier and star in step with its icons and weapon, and carries out moves and
 * merges between tiles. On start the weapon that is present decides type and tier, and SetStar
 * then shows the star. A merge enters through Upgrade, which demands equal troops: below the top
 * star the standing troop gains one, at the top star a new troop one tier higher replaces it. A
 * completed merge ends in Consume, which empties the source tile and destroys the dragged troop.
 */
#include "game/board/Character.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/tween/TweenFactory.h"
#include "game/board/Roster.h"
#include "game/board/Tile.h"
#include "game/board/TroopType.h"
#include "game/core/GameManager.h"
#include "game/core/MDL.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {
constexpr float MERGE_EFFECT_SECONDS = 2;
const engine::Vec3 PUNCH{0.2f, 0.2f, 0.2f};
const engine::Vec3 REST_SCALE{0.5f, 0.5f, 0.5f};
}  // namespace

std::string Character::TemplatePath(int type, int tier) {
    return "Prefabs/Units/" + TroopName(type) + "/S00" + std::to_string(type + 1) + "_0" + std::to_string(tier);
}

void Character::Reflect(engine::Reflector& r) {
    r.Property<int>("type", [this] { return type; });
    r.Property<int>("miniType", [this] { return miniType; });
    r.Property<int>(
        "star", [this] { return star; }, [this](int v) { SetStarValue(v); });
    r.Field("gunner", gunner);
    r.Field("bomber", bomber);
    r.Field("sniper", sniper);
    r.Field("bazooka", bazooka);
    r.Field("technician", technician);
    r.Field("flamethrower", flamethrower);
    r.Refs("stars", stars);
    r.Values("starSpr", starSpr);
    r.Method("SetStar", [this] { SetStar(); });
}

void Character::SetStarValue(int value) { star = std::clamp(value, 0, TROOP_STAR_MAX); }

void Character::SetIdentity(int troopType, int tier) {
    type = troopType;
    miniType = tier;
}

void Character::Start() {
    FindWeapon();
    SetStar();
}

void Character::FindWeapon() {
    const engine::GameObject& self = Owner();
    gunner = self.GetComponentShared<Gunner>();
    bomber = self.GetComponentShared<Bomber>();
    sniper = self.GetComponentShared<Sniper>();
    bazooka = self.GetComponentShared<Bazooka>();
    technician = self.GetComponentShared<Technician>();
    flamethrower = self.GetComponentShared<Flamethrower>();
    // The order must match the troop type numbers, because the index of the first weapon found
    // becomes the type.
    const TroopWeapon* present[TROOP_TYPE_COUNT] = {gunner.Get(),  bomber.Get(),     sniper.Get(),
                                                    bazooka.Get(), technician.Get(), flamethrower.Get()};
    // With no weapon present the loop ends without a change, so type and tier keep what
    // SetIdentity or the defaults gave them.
    for (int i = 0; i < TROOP_TYPE_COUNT; ++i)
        if (present[i]) {
            type = i;
            miniType = present[i]->miniType;
            return;
        }
}

TroopWeapon* Character::Weapon() const {
    TroopWeapon* present[TROOP_TYPE_COUNT] = {gunner.Get(),  bomber.Get(),     sniper.Get(),
                                              bazooka.Get(), technician.Get(), flamethrower.Get()};
    for (TroopWeapon* w : present)
        if (w) return w;
    return nullptr;
}

void Character::SetStar() {
    // A troop placed in the frame it was cloned has not started yet.
    if (!Weapon()) FindWeapon();
    // Tier 1 takes entry 0. A tier without an entry gives null, and the icons then keep the sprite
    // they have.
    const std::string* sprite = miniType >= 1 && miniType <= static_cast<int>(starSpr.size())
                                    ? &starSpr[static_cast<size_t>(miniType - 1)]
                                    : nullptr;
    for (size_t i = 0; i < stars.size(); ++i) {
        auto icon = stars[i].Lock();
        if (!icon) continue;
        if (auto o = icon->OwnerShared()) o->SetActive(static_cast<int>(i) <= star);
        if (sprite) icon->sprite = *sprite;
    }
    if (TroopWeapon* weapon = Weapon()) weapon->star = star;
}

void Character::Upgrade(Tile& tile, Tile& oldTile) {
    auto target = tile.character.Lock();
    // A troop compared with itself would match and then be destroyed as its own merge partner.
    if (!target || target.get() == this) return;
    if (target->type != type || target->miniType != miniType || target->star != star) {
        MDL::Log("Not Upgrade");
        return;
    }
    if (star < TROOP_STAR_MAX)
        MergeStar(*target, oldTile);
    else
        MergeTier(tile, oldTile);
}

// Two troops of star 1 become one of star 2. Upgrade has checked the limit, so star + 1 is at most
// TROOP_STAR_MAX.
void Character::MergeStar(Character& target, Tile& oldTile) {
    target.star = star + 1;
    if (auto* ui = Roster::FindUI(GetWorld()))
        if (auto raycaster = ui->graphicRaycaster.Lock()) raycaster->SetEnabled(true);
    target.SetStar();
    Pop(target);
    if (auto* audio = AudioManager::Instance()) audio->PlaySFX(SFX::MERGE);
    Consume(oldTile);
}

void Character::Pop(Character& merged) {
    // The troop may be merged or sold before the punch ends, so the callback keeps a Ref and locks
    // it instead of using a bare pointer.
    engine::Ref<engine::GameObject> object(merged.OwnerShared());
    engine::tween::PunchScale(merged.Owner(), PUNCH, 0.2f, 10, 1).OnComplete([object] {
        if (auto o = object.Lock()) o->GetTransform().SetLocalScale(REST_SCALE);
    });
    if (auto* particles = ParticleManager::Instance()) particles->StartParticle("Merge", MERGE_EFFECT_SECONDS, object);
}

// Two troops of tier 2 at the top star become one of tier 3 with star 0.
void Character::MergeTier(Tile& tile, Tile& oldTile) {
    if (miniType >= TROOP_TIER_MAX) return;  // the top troop: refused without a word
    GameManager* game = GameManager::Instance();
    if (!game) return;
    if (auto* audio = AudioManager::Instance()) audio->PlaySFX(SFX::UNLOCK);
    const int tier = miniType + 1;
    // PlaceTroop does not remove a troop that is already there, so the old one is destroyed and
    // its reference cleared first.
    if (auto old = tile.character.Lock()) GetWorld().Destroy(old->Owner());
    tile.character.Reset();
    Roster::PlaceTroop(tile, type, tier, 0);
    // The new troop pops in as a star merge does; its sound stays the unlock's.
    if (auto merged = tile.character.Lock()) Pop(*merged);
    // Only a tier above the recorded one is stored and announced; merging up to tier 2 again with
    // 3 on record stays quiet.
    if (Roster::LatestTier(*game, type) < tier) {
        Roster::SetLatestTier(*game, type, tier);
        Roster::AnnounceTroop(*game, type, tier);
    }
    Consume(oldTile);
}

void Character::Consume(Tile& oldTile) {
    oldTile.character.Reset();
    GetWorld().Destroy(Owner());
    if (GameManager* game = GameManager::Instance()) Roster::RefreshMenuSoon(*game);
}

// The tiles must differ, or the reset at the end would clear the reference just set. The position
// is left to TileManager::ResetTiles, which places the troop on its new tile after the drop.
void Character::MoveCharacter(Tile& tile, Tile& oldTile) {
    Owner().GetTransform().SetParent(&tile.Owner());
    tile.character = this;
    oldTile.character.Reset();
}

}  // namespace game
