#include "game/combat/ProjectileTrail.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace game {
namespace {
constexpr float MIN_STEP = 1e-4f;  // below this the heading is noise
}

void ProjectileTrail::Awake() { line = Owner().GetComponentShared<engine::LineRenderer>(); }

// Not at creation: a projectile is placed at its muzzle only after it is cloned.
void ProjectileTrail::Start() {
    history.assign(2, Owner().GetTransform().Position());
    if (auto l = line.Lock()) l->SetPositions(history);
}

void ProjectileTrail::Update() {
    engine::Transform& t = Owner().GetTransform();
    const engine::Vec3 now = t.Position();
    const engine::Vec3 step = now - history.front();
    if (alignToMotion && step.Length() > MIN_STEP) t.LookAt(now + step);
    const engine::Vec3 tail = history.back();
    history.insert(history.begin(), now);
    history.resize(static_cast<size_t>(std::clamp(points, 2, MAX_POINTS)), tail);
    if (auto l = line.Lock()) l->SetPositions(history);
}

void ProjectileTrail::Reflect(engine::Reflector& r) {
    r.Field("points", points);
    r.Field("alignToMotion", alignToMotion);
    r.Field("line", line);
}

}  // namespace game
