#pragma once
#include <any>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "game/combat/PLAYER_TYPE.h"
#include "game/presentation/SFX.h"

namespace game {

// The commander on the tower: every touch during a round searches for the
// zombie nearest the world origin and hits it at once. A magazine empties with
// the shots and refills after a reload that the reload upgrade shortens. The
// type decides damage, rounds per shot, magazine, bullet, muzzles, sound and
// whether a held finger keeps firing.
class Player : public engine::Behaviour<Player> {
public:
    static constexpr const char* TYPE_NAME = "Player";

    // Damage of one shot of `type` at damage level `x`.
    static float ShotDamage(PLAYER_TYPE type, int x);
    // Magazine of `type` at bullet level `b`.
    static int MagazineSize(PLAYER_TYPE type, int b);
    // Seconds of game time a reload takes at reload level `r`, never below 0.
    static float ReloadSeconds(int r);
    static int RoundsPerShot(PLAYER_TYPE type);
    static SFX ShotSound(PLAYER_TYPE type);

    // Fills the magazine for the selected commander's bullet level.
    void SetBullet();
    // The search: nearest zombie to the origin within `radius` of `center`,
    // or the reload reminder while reloading.
    void GetEnemyInRange(engine::Vec3 center, float radius);
    // Fires at `enemy`; the "Shoot" animation event calls it (the search does
    // for FLAMETHROWER).
    void Shoot();
    // Writes the magazine to the label as "bullet/maxBullet".
    void WriteAmmo();

    void Awake() override;
    void Update() override;
    bool OnMessage(std::string_view name, const std::any& arg) override;
    void Reflect(engine::Reflector& r) override;

    float gunDamage = 20;   // the damage of the last shot
    float fireRate = 0.1f;  // seconds between held-down shots (FLAMETHROWER)
    int bullet = 10;        // rounds left
    int maxBullet = 10;     // magazine size shown in the label
    engine::Ref<engine::GameObject> muzzle;
    engine::Ref<engine::GameObject> muzzle2;
    float viewDistance = 100;
    float viewAngle = 360;
    std::vector<engine::Ref<engine::Collider>> hitColliders;  // the last search; [0] is the chosen one
    int layerMask = 0;
    engine::Ref<engine::Collider> enemy;  // the target, cleared by every shot
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Label> ammo;  // its parent object is shown when a round starts
    bool canShot = true;              // false while reloading
    bool isHold = false;              // the primary pointer is down
    PLAYER_TYPE playerType = PLAYER_TYPE::DEFAULT;
    float timer = 0;          // seconds since the last held-down shot (FLAMETHROWER)
    bool leftMuzzle = false;  // the next ION shot leaves from `muzzle`
    int clickSound = 0;       // presses during the current reload

private:
    void ReloadReminder();
    // A bullet from `from` toward `target` and the muzzle flash.
    void FireFrom(const engine::GameObject* from, const engine::Ref<engine::GameObject>& bulletTemplate,
                  engine::GameObject& target);
    void StartReload();
    void EndReload();
    void FaceAmmoToCamera();
};

}  // namespace game
