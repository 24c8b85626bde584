/*
 * Flies a shot's visual from the muzzle to its target; no health is touched here. Launch clones
 * and places the bullet, then hands it its target by message, which fixes the heading once. Update
 * flies straight along that heading without homing, and the bullet goes when Update finds the
 * target lost or passed, or when the lifetime task runs out.
 */
#include "game/combat/Bullet.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace game {

void Bullet::Launch(engine::World& world, const engine::Ref<engine::GameObject>& bulletTemplate, engine::Vec3 position,
                    engine::GameObject& target) {
    auto source = bulletTemplate.Lock();
    if (!source) return;
    auto bullet = world.Instantiate(*source);
    // Placed before the message goes out, because SetRotation aims from where the bullet stands;
    // in the other order the heading would be taken from the clone's old place.
    bullet->GetTransform().SetPosition(position);
    bullet->SendMessage("SetRotation", std::any(engine::Ref<engine::GameObject>(&target)));
}

void Bullet::Awake() { startBullet = StartTask(_StartBullet(LIFETIME)); }

engine::Task Bullet::_StartBullet(float time) {
    co_await engine::WaitSeconds{time};
    GetWorld().Destroy(Owner());
}

void Bullet::Stop() {
    StopTask(startBullet);
    GetWorld().Destroy(Owner());
}

void Bullet::SetRotation(const engine::Ref<engine::GameObject>& pos) {
    tempPos = pos;
    if (engine::GameObject* target = pos.Get())
        Owner().GetTransform().LookAt(target->GetTransform().Position() + engine::Vec3{0, AIM_RAISE, 0});
}

void Bullet::Update() {
    engine::Transform& t = Owner().GetTransform();
    // A frame of 0.02 s moves the bullet 300 * 0.02 = 6 units.
    t.SetPosition(t.Position() + t.Forward() * (SPEED * GetWorld().GetTime().deltaTime));
    engine::GameObject* target = tempPos.Get();
    if (!target) {
        Stop();  // the target is gone, or none was ever given
        return;
    }
    // Bullets fly toward -z: once below the target's z it has passed it.
    if (t.Position().z < target->GetTransform().Position().z) Stop();
}

bool Bullet::OnMessage(std::string_view name, const std::any& arg) {
    if (name != "SetRotation") return false;
    if (const auto* target = std::any_cast<engine::Ref<engine::GameObject>>(&arg))
        SetRotation(*target);
    else
        engine::Log::Warning("Bullet: SetRotation needs a target object");
    return true;
}

void Bullet::Reflect(engine::Reflector& r) {
    r.Field("tempPos", tempPos);
    r.Method("Stop", [this] { Stop(); });
}

}  // namespace game
