#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

// A short shake of the camera it sits on, for the nuke's blast and a boss's
// fall. It only adds a fading offset on top of wherever the camera is; when
// something else moves the camera meanwhile (a camera tween), that new place
// is kept and the shake goes on around it.
class CameraShake : public engine::Behaviour<CameraShake> {
public:
    static constexpr const char* TYPE_NAME = "CameraShake";
    static constexpr float NUKE_SECONDS = 0.6f;
    static constexpr float NUKE_AMPLITUDE = 0.9f;  // world units
    static constexpr float BOSS_SECONDS = 0.45f;
    static constexpr float BOSS_AMPLITUDE = 0.6f;

    // Starts a shake of `seconds` of real time and `amplitude` world units; a
    // stronger shake replaces a weaker one still running.
    void Shake(float seconds, float amplitude);
    bool Shaking() const { return left > 0; }
    // Shakes the game camera, when the scene has one.
    static void ShakeCamera(float seconds, float amplitude);

    void Update() override;

private:
    float left = 0;
    float length = 0;
    float amplitude = 0;
    engine::Vec3 rest;    // where the camera stands without the shake
    engine::Vec3 placed;  // where the shake left it last frame
};

}  // namespace game
