#pragma once
#include "engine/render/LineRenderer.h"
#include "game/combat/TroopWeapon.h"
#include "game/presentation/SFX.h"

namespace game {

// The gun classes (Gunner, Sniper, Technician): an instant hit on the target,
// shown by a bullet and a muzzle flash, with a tracer line from the muzzle to
// the target that the weapon places and the template shows.
class GunWeapon : public TroopWeapon {
public:
    // A second barrel firing a second visual bullet; only the Technician has one.
    virtual engine::GameObject* SecondMuzzle() const { return nullptr; }
    void Shoot() override;

    void Awake() override;
    void Reflect(engine::Reflector& r) override;

    float gunDamage = 10;  // base damage of one shot
    engine::Ref<engine::LineRenderer> lineRenderer;
    SFX gunSFX = SFX::GUN;

protected:
    void BeforeCooldown() override;
    void AfterSearch(SEARCH_RESULT result) override;

private:
    void SetTracerVisible(bool visible);
    // A bullet toward `target` and the flash, both from `muzzle`.
    void FireFrom(const engine::GameObject* muzzle, engine::GameObject& target);
};

}  // namespace game
