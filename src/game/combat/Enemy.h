#pragma once
#include <any>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

class GameManager;

// A zombie: walks straight ahead while a round is played, takes damage through
// the named message "AddDamage", shows a health bar after the first hit, counts
// its kill once, and makes the round lost when it walks into the finish zone.
class Enemy : public engine::Behaviour<Enemy> {
public:
    static constexpr const char* TYPE_NAME = "Enemy";
    static constexpr const char* DAMAGE_MESSAGE = "AddDamage";
    static constexpr const char* DIE_STATE = "Die";  // its end event "Die" removes the zombie
    static constexpr const char* FINISH_TAG = "Finished";
    static constexpr const char* BLOOD_EFFECT = "Zombie_Blood";
    static constexpr int HORDE_KILL_MONEY = 50;
    static constexpr float BAR_TWEEN_SECONDS = 0.2f;

    // Takes `damage` off the health; the hit that brings it to 0 or below kills.
    void AddDamage(float damage);
    // The damage a message carries: a float, or another number; false for anything else.
    static bool ReadDamage(const std::any& arg, float& out);
    // Killed by the nuke, which counts the kill itself.
    void DieNuke();
    // Removes the zombie from the scene (the end of the "Die" animation).
    void Die();

    float Health() const { return health; }
    void SetHealth(float value) { health = value; }
    bool IsDead() const { return isDead; }
    // The parts of the body that take the die colour (not the bar, not the coin).
    const std::vector<engine::Ref<engine::MeshRenderer>>& BodyParts() const { return bodyParts; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Component& otherCollider) override;
    bool OnMessage(std::string_view name, const std::any& arg) override;
    void Reflect(engine::Reflector& r) override;

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Collider> col;         // found at creation: the collider on the root
    float speed = 10;                          // world units per second along the zombie's forward axis
    engine::Ref<engine::Image> fillHealth;     // its parent object is the whole bar
    float maxHealth = 50;                      // health at a full bar
    engine::Ref<engine::GameObject> coinGO;    // inactive until death
    engine::Ref<engine::MeshRenderer> render;  // found at creation: the first renderer
    engine::Color dieMaterial{0.3f, 0.3f, 0.3f, 1};

private:
    void ShowHealthBar(bool show);
    void TweenHealthBar();
    void Bleed();
    // The look and state of death shared by damage and the nuke.
    void Perish();
    void PayHordeKill(GameManager& gm);
    void FindRenderers();

    float health = 50;
    bool isDead = false;
    // Our models are built of parts of one colour each: the die material goes on
    // every part, as it would on every material slot of a single mesh.
    std::vector<engine::Ref<engine::MeshRenderer>> bodyParts;
};

}  // namespace game
