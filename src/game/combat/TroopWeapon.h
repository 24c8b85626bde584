#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"

namespace game {

// What one search of a troop found.
enum class SEARCH_RESULT {
    NONE,          // no zombie in the sphere
    OUT_OF_RANGE,  // the first zombie found is not strictly closer than the radius
    OUT_OF_VIEW,   // the first zombie found is outside the view angle
    AIMED,         // turned to the first zombie found and asked for "Shoot"
};

// The cycle all six troop weapons share: cool down for `fireRate` seconds of
// play, then search the "Enemy" layer around the troop every frame, turn to the
// first zombie found and play "Shoot"; the animation's event fires the shot.
// Subclasses decide what a shot is. Every number comes from the template; the
// weapon only adds the star bonus.
class TroopWeapon : public engine::Component {
public:
    static constexpr float STAR_DAMAGE_STEP = 3;
    // Star 0 deals `base` - 3, star 1 exactly `base`, star 2 `base` + 3.
    static float StarDamage(float base, int star);

    // Searches a sphere of `radius` around `center` and aims at the first
    // zombie of the result when it is within range and view.
    SEARCH_RESULT GetEnemyInRange(engine::Vec3 center, float radius);
    // Fires at `enemy`; called by the "Shoot" animation event.
    virtual void Shoot() = 0;
    // Where the shots leave; nullptr: from the troop itself.
    virtual engine::GameObject* Muzzle() const = 0;

    void Awake() override;
    void Update() override;
    bool OnMessage(std::string_view name, const std::any& arg) override;
    // Weapons that add fields call this first from their own Reflect.
    void Reflect(engine::Reflector& r) override;

    int miniType = 1;                                         // tier 1 to 5, set in the template
    int star = 0;                                             // 0 to 2, copied from the troop by Character::SetStar
    float fireRate = 2;                                       // seconds of cooldown after a shot
    float cooldownFire = 0;                                   // seconds of play since the last shot
    float viewDistance = 100;                                 // search radius and shot ray length
    float viewAngle = 360;                                    // degrees off the forward axis a target may be
    std::vector<engine::Ref<engine::Collider>> hitColliders;  // the last search's first collider, the one it uses
    int layerMask = 0;                                        // "Enemy", set at creation
    engine::Ref<engine::Collider> enemy;                      // the target, cleared by every shot
    engine::Ref<engine::Animator> animator;

protected:
    static bool IsGameplay();
    // Counts the cooldown, or searches once it has run out.
    void CooldownStep();
    // Called every frame of play before the cooldown step.
    virtual void BeforeCooldown() {}
    // Called at the end of every search with its outcome.
    virtual void AfterSearch(SEARCH_RESULT result) { (void)result; }
    // The ray along the troop's forward axis meets something within `viewDistance`.
    bool ShotRayHits() const;
    float ShotDamage(float base) const { return StarDamage(base, star); }
    // The muzzle's position, or the troop's when there is no muzzle.
    engine::Vec3 MuzzlePosition(const engine::GameObject* muzzle) const;
    // Sends "AddDamage" to the target's object.
    static void DamageTarget(engine::GameObject& target, float damage);
};

// Gives a weapon class its copy-based clone and its type name, as
// engine::Behaviour does for plain components.
template <class T, class Base = TroopWeapon>
class WeaponBehaviour : public Base {
public:
    std::shared_ptr<engine::Component> CloneComponent() const override {
        return std::make_shared<T>(static_cast<const T&>(*this));
    }
    std::string TypeName() const override { return T::TYPE_NAME; }
};

}  // namespace game
