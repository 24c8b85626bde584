/*
 * Keeps a smoothed frame rate on a label and can turn it into a smaller render size for the scene.
 * Start stores the screen's size, and the automatic and fixed settings compute from that stored
 * pair, so repeated changes do not compound. Update feeds the smoothing and, once CheckFPS has
 * opened the sampling, collects rates until the time threshold is met and then applies the
 * automatic scale. The fixed settings skip the sampling but share the same size request and
 * lighting switch.
 */
#include "game/presentation/ScreenOptimizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

#include "engine/reflect/Reflector.h"
#include "engine/scene/World.h"

namespace game {
namespace {
// A stalled or zero-length frame gives an infinite rate: clamp instead of overflowing.
int CeilToInt(float v) {
    // NaN has to be caught first: it would pass through the clamp, and casting it to int is
    // undefined.
    if (std::isnan(v)) return 0;
    double c = std::ceil(static_cast<double>(v));
    // The clamp works in double because a float cannot hold INT_MAX exactly; it would round up to
    // 2147483648 and the cast would overflow.
    return static_cast<int>(std::clamp(c, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

std::string FloatText(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

void Write(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (auto l = label.Lock()) l->text = text;
}

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }
}  // namespace

void ScreenOptimizer::Start() {
    const engine::Screen& screen = GetWorld().GetScreen();
    scrWidth = screen.width;
    scrHeight = screen.height;
    Write(reso, "Resolution\n" + Size(scrWidth, scrHeight));
}

void ScreenOptimizer::Update() {
    // Real frame time: the render rate does not change with the time scale.
    float dt = GetWorld().GetTime().unscaledDeltaTime;
    Measure(dt);
    if (!checkFPS) return;
    Measure(dt);
    if (scrn) return;
    aFps += fps;
    fCount++;
    if (t >= SAMPLE_SECONDS) {
        checkFPS = false;
        scrn = true;
        ChangeScreenResolution(fps);
    }
}

void ScreenOptimizer::Measure(float dt) {
    t += dt;
    // Each call moves the smoothed time a tenth of the way to `dt`. It starts at 0, so early rates
    // read high: a first `dt` of 0.02 gives 0.002 seconds, about 500 frames per second.
    deltaTime += (dt - deltaTime) * 0.1f;
    fps = 1.0f / deltaTime;
    Write(fpsText, "FPS: " + std::to_string(CeilToInt(fps)));
}

void ScreenOptimizer::CheckFPS() {
    // `firstCheck` stays true after the first call, so a later call cannot reopen a sampling that
    // has ended.
    if (!firstCheck) checkFPS = true;
    firstCheck = true;
}

// A rate of 14.2 rounds up to 15, and 15 / 30 gives a scale of 0.5, so 1920x1080 is drawn at
// 960x540. A rate of 9 would give 0.3 and is raised to 0.4.
void ScreenOptimizer::ChangeScreenResolution(float rate) {
    float average = fCount > 0 ? aFps / static_cast<float>(fCount) : 0;
    // The deciding frame's smoothed rate, not the average, sets the scale.
    float scale = std::max(std::min(static_cast<float>(CeilToInt(rate)) / TARGET_FPS, 1.0f), MIN_SCALE);
    // At full scale the lighting is left as it was; this path never switches shadows or rim light
    // back on.
    if (scale < 1) SetExtras(false);
    RequestResolution(CeilToInt(static_cast<float>(scrWidth) * scale),
                      CeilToInt(static_cast<float>(scrHeight) * scale));
    Write(avgFpsText, "AVGFPS:\n" + FloatText(average));
    const engine::Screen& screen = GetWorld().GetScreen();
    Write(resoAfter, "ResoAfter\n" + Size(screen.RenderWidth(), screen.RenderHeight()));
}

void ScreenOptimizer::ChangeResolutionTo75() {
    // Fractions round up: a width of 1125 gives 843.75 and becomes 844.
    RequestResolution(CeilToInt(static_cast<float>(scrWidth) * 0.75f),
                      CeilToInt(static_cast<float>(scrHeight) * 0.75f));
    SetExtras(false);
    ShowFixed("75%");
}

void ScreenOptimizer::ChangeResolution50() {
    RequestResolution(CeilToInt(static_cast<float>(scrWidth) * 0.5f), CeilToInt(static_cast<float>(scrHeight) * 0.5f));
    SetExtras(false);
    ShowFixed("50%");
}

void ScreenOptimizer::ChangeResolutionNormal() {
    RequestResolution(scrWidth, scrHeight);
    SetExtras(true);
    ShowFixed("100%");
}

void ScreenOptimizer::ShowFixed(const char* share) {
    const engine::Screen& screen = GetWorld().GetScreen();
    Write(resoAfter, "ResoAfter\n" + Size(screen.RenderWidth(), screen.RenderHeight()) + "\n" + share);
}

void ScreenOptimizer::RequestResolution(int width, int height) {
    // Only the scene's render size: the UI, the camera and the pointer keep the
    // screen's own size, and phones always run full screen.
    engine::Screen& screen = GetWorld().GetScreen();
    screen.renderWidth = width;
    screen.renderHeight = height;
}

void ScreenOptimizer::SetExtras(bool on) {
    engine::SceneLighting& lighting = GetWorld().Services().lighting;
    lighting.shadows = on;
    lighting.rimLight = on;
}

void ScreenOptimizer::Reflect(engine::Reflector& r) {
    r.Field("checkFPS", checkFPS);
    r.Field("deltaTime", deltaTime);
    r.Field("fps", fps);
    r.Field("scrn", scrn);
    r.Field("firstCheck", firstCheck);
    r.Field("scrWidth", scrWidth);
    r.Field("scrHeight", scrHeight);
    r.Property<int>("renderWidth", [this] { return GetWorld().GetScreen().RenderWidth(); });
    r.Property<int>("renderHeight", [this] { return GetWorld().GetScreen().RenderHeight(); });
    r.Property<bool>("shadows", [this] { return GetWorld().Services().lighting.shadows; });
    r.Method("CheckFPS", [this] { CheckFPS(); });
    r.Method("ChangeResolutionTo75", [this] { ChangeResolutionTo75(); });
    r.Method("ChangeResolution50", [this] { ChangeResolution50(); });
    r.Method("ChangeResolutionNormal", [this] { ChangeResolutionNormal(); });
    r.Reference("fpsText", fpsText);
    r.Reference("avgFpsText", avgFpsText);
    r.Reference("reso", reso);
    r.Reference("resoAfter", resoAfter);
}

}  // namespace game
