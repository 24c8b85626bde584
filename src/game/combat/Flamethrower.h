#pragma once
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "game/combat/TroopWeapon.h"

namespace game {

// The Flamethrower troop's weapon: fires straight from its search, without
// waiting for an animation event, and keeps its flame jets and the shared
// flame loop going while it has a target. The jets are switched on for the
// whole round and off when play stops or the troop leaves the scene.
class Flamethrower : public WeaponBehaviour<Flamethrower> {
public:
    static constexpr const char* TYPE_NAME = "Flamethrower";
    engine::GameObject* Muzzle() const override { return muzzle.Get(); }
    void Shoot() override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;

    float gunDamage = 10;  // base damage of one burst
    engine::Ref<engine::GameObject> muzzle;
    std::vector<engine::Ref<engine::ParticleSystem>> flameVFX;
    bool isPlayVFX = false;  // the flame objects are switched on

protected:
    void AfterSearch(SEARCH_RESULT result) override;

private:
    // Flame objects off and the shared loop stopped, when they were on.
    void PutOut();
    void SetFlamesActive(bool active);
    void StopFlames();
    void PlayFlames();
};

}  // namespace game
