#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

// Measures the frame rate and, once asked, lowers the rendering resolution in
// proportion to how far it falls short of 30 frames per second (never below 40 %
// of the native size). The lighting's shadows and rim light go first: at any
// shortfall, and with the fixed settings below 100 %, which bring them back.
// Its public operations are meant for controls and events.
class ScreenOptimizer : public engine::Behaviour<ScreenOptimizer> {
public:
    static constexpr const char* TYPE_NAME = "ScreenOptimizer";
    static constexpr float TARGET_FPS = 30;
    static constexpr float MIN_SCALE = 0.4f;
    static constexpr float SAMPLE_SECONDS = 3;

    // Starts sampling; only the first call has an effect.
    void CheckFPS();
    // Fixed settings: 75 %, 50 % or 100 % of the native size.
    void ChangeResolutionTo75();
    void ChangeResolution50();
    void ChangeResolutionNormal();
    // The automatic change for the smoothed rate `rate`; the update makes it once.
    void ChangeScreenResolution(float rate);

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

    int32_t scrWidth = 0, scrHeight = 0;  // native size, read at start
    bool checkFPS = false;
    bool firstCheck = false;
    float deltaTime = 0;  // smoothed frame time, seconds
    float t = 0;          // seconds since start
    float fps = 0;
    bool scrn = false;  // the automatic change has been made
    float aFps = 0;
    int32_t fCount = 0;
    engine::Ref<engine::Label> fpsText, avgFpsText, reso, resoAfter;

private:
    void Measure(float dt);
    void RequestResolution(int width, int height);
    void SetExtras(bool on);
    void ShowFixed(const char* share);
};

}  // namespace game
