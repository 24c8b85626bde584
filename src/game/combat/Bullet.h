#pragma once
#include <any>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"

namespace game {

// A shot's visual: it flies from the muzzle toward its target and vanishes once
// it has passed the target along z, lost it, or lived its lifetime. The gun has
// already dealt the damage, so a bullet never collides and never hurts.
class Bullet : public engine::Behaviour<Bullet> {
public:
    static constexpr const char* TYPE_NAME = "Bullet";
    static constexpr float SPEED = 300;    // world units per second
    static constexpr float LIFETIME = 3;   // seconds of game time
    static constexpr float AIM_RAISE = 2;  // aims this far above the target's feet

    // Clones `bulletTemplate` at the scene root, places it at `position` and sends
    // it "SetRotation" with `target`; does nothing without a template.
    static void Launch(engine::World& world, const engine::Ref<engine::GameObject>& bulletTemplate,
                       engine::Vec3 position, engine::GameObject& target);

    // Makes `pos` the target and turns the bullet toward a point just above it.
    void SetRotation(const engine::Ref<engine::GameObject>& pos);
    // Waits `time` seconds of game time, then removes the bullet.
    engine::Task _StartBullet(float time);
    // Ends the lifetime sequence and removes the bullet.
    void Stop();

    void Awake() override;
    void Update() override;
    // "SetRotation" takes an engine::Ref<engine::GameObject>.
    bool OnMessage(std::string_view name, const std::any& arg) override;
    void Reflect(engine::Reflector& r) override;

    engine::TaskHandle startBullet;           // the running lifetime sequence
    engine::Ref<engine::GameObject> tempPos;  // the target; none until "SetRotation"
};

}  // namespace game
