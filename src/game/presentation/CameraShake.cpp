/*
 * Sways the camera around a resting place with an offset that shrinks linearly to zero, then puts
 * it back exactly there. Shake sets the strength and time, and Update moves the camera and pauses
 * itself once the time is up.
 */
#include "game/presentation/CameraShake.h"

#include <cmath>

#include "engine/scene/World.h"
#include "game/core/GameManager.h"

namespace game {
namespace {
constexpr float SWINGS_PER_SECOND = 28;
}  // namespace

void CameraShake::ShakeCamera(float seconds, float amplitude) {
    GameManager* gm = GameManager::Instance();
    auto cam = gm ? gm->cam.Lock() : nullptr;
    if (!cam) return;
    CameraShake* shake = cam->Owner().GetComponent<CameraShake>();
    if (shake) shake->Shake(seconds, amplitude);
}

void CameraShake::Shake(float seconds, float strength) {
    // Written as negations so that NaN is refused too; a positive length also keeps the divisions
    // by it valid.
    if (!(seconds > 0) || !(strength > 0)) return;
    // Compares with the faded strength: a 0.9 shake with half its time left counts as 0.45, so a
    // new 0.6 one replaces it.
    if (Shaking() && amplitude * left / length > strength) return;
    // During a shake the position includes the offset, so the old resting place is kept.
    if (!Shaking()) {
        rest = Owner().GetTransform().Position();
        placed = rest;
    }
    left = length = seconds;
    amplitude = strength;
    ResumeUpdates();
}

void CameraShake::Update() {
    if (!Shaking()) {
        PauseUpdates();
        return;
    }
    engine::Transform& t = Owner().GetTransform();
    // Moved by someone else since the last frame: that is the new resting place.
    if (!(t.Position() == placed)) rest = t.Position();
    left -= GetWorld().GetTime().unscaledDeltaTime;
    if (left <= 0) {
        left = 0;
        t.SetPosition(rest);
        PauseUpdates();
        return;
    }
    const float fade = left / length;
    const float phase = static_cast<float>(GetWorld().GetTime().realtimeSinceStartup) * SWINGS_PER_SECOND;
    const engine::Vec3 offset =
        engine::Vec3{std::sin(phase * 1.3f), std::sin(phase * 1.7f + 1), std::sin(phase + 2) * 0.5f} *
        (amplitude * fade);
    placed = rest + offset;
    t.SetPosition(placed);
}

}  // namespace game
