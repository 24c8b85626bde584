#include "game/presentation/ParticleManager.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "game/core/Const.h"
#include "game/core/MDL.h"

namespace game {
namespace {
// A destroyed parent may still be held by someone; only one still in the scene may take the clone.
engine::GameObject* InScene(const ParticleManager::Parent& parent, const engine::World& world) {
    engine::GameObject* p = parent.Get();
    if (!p) return nullptr;
    // Climbs to the topmost ancestor, since the world lists only its roots; a branch cut off from
    // the scene ends at a top that is not among them.
    const engine::GameObject* top = p;
    while (const engine::GameObject* up = top->GetTransform().Parent()) top = up;
    const auto& roots = world.Roots();
    bool rooted = std::any_of(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == top; });
    return rooted ? p : nullptr;
}
}  // namespace

void ParticleManager::StartParticle(const std::string& obj, engine::Vec3 pos, float time, Parent parent) {
    StartTask(_StartParticle(obj, pos, time, std::move(parent)));
}

void ParticleManager::StartParticle(const std::string& obj, engine::Vec3 pos, float time, Parent parent, float size) {
    StartTask(_StartParticle(obj, pos, time, std::move(parent), size));
}

void ParticleManager::StartParticle(const std::string& obj, float time, Parent parent) {
    StartTask(_StartParticle(obj, time, std::move(parent)));
}

// The name and the parent are taken by value because the task can outlive the caller's own
// variables.
engine::Task ParticleManager::_StartParticle(std::string obj, engine::Vec3 pos, float time, Parent parent) {
    // No size is given here, so the clone keeps the template's scale.
    return Show(std::move(obj), time, std::move(parent), Placement{pos, std::nullopt});
}

engine::Task ParticleManager::_StartParticle(std::string obj, engine::Vec3 pos, float time, Parent parent, float size) {
    return Show(std::move(obj), time, std::move(parent), Placement{pos, size});
}

engine::Task ParticleManager::_StartParticle(std::string obj, float time, Parent parent) {
    // An empty Placement leaves the clone where Instantiate puts it.
    return Show(std::move(obj), time, std::move(parent), Placement{});
}

engine::Task ParticleManager::Show(std::string obj, float time, Parent parent, Placement placement) {
    co_await engine::NextPhysicsStep{};
    // Held weakly: a parent destroyed meanwhile must take the effect with it.
    engine::Ref<engine::GameObject> effect;
    // Placed inside the callback so the clone never shows a frame at the template's spot.
    auto place = [&effect, placement](std::shared_ptr<engine::GameObject> clone) {
        effect = clone;
        if (!clone) return;
        engine::Transform& t = clone->GetTransform();
        if (placement.position) t.SetPosition(*placement.position);
        // A size that is not finite is skipped and the scale stays as it was.
        if (placement.size && std::isfinite(*placement.size))
            t.SetLocalScale({*placement.size, *placement.size, *placement.size});
    };
    // The callback writes to a local of this task by reference; that holds because this task stays
    // suspended here until LoadParticle has called it.
    co_await LoadParticle(std::string(Const::PARTICLE_PATH) + obj, place, std::move(parent));
    if (!effect) co_return;  // no template: nothing to show or remove
    co_await engine::NextPhysicsStep{};
    // A broken lifetime must not leave the effect up for good.
    co_await engine::WaitSeconds{std::isfinite(time) && time > 0 ? time : 0.0f};
    engine::World* world = engine::World::Current();
    // The lock fails when the effect has already gone, for example with its parent, so it is not
    // destroyed twice.
    if (auto live = effect.Lock(); live && world) world->Destroy(*live);
}

engine::Task ParticleManager::LoadParticle(std::string path, CloneCallback act, Parent parent) {
    engine::World* world = engine::World::Current();
    // Without a world there is no request: the wait is skipped and the warning below is logged.
    auto request = world ? world->Resources().LoadAsync(path) : nullptr;
    while (request && !request->IsDone(world->Resources().PhysicsSteps())) co_await engine::NextPhysicsStep{};
    std::shared_ptr<engine::GameObject> clone;
    if (request && request->GetAsset().prefab)
        clone = world->Instantiate(*request->GetAsset().prefab, InScene(parent, *world), false);
    else
        MDL::LogWarning("This Path: " + path + " may not be found, therefore return null");
    // Called with a null clone too, when nothing was found: Show's callback then leaves its
    // reference empty, and Show ends early.
    if (act) act(clone);
}

}  // namespace game
