/*
 * Keeps the panel's anchors matched to the screen's safe area. Awake finds the panel on the same
 * object and applies the area at once, then Update compares it every frame with the last one seen.
 * Only a difference leads to ApplySafeArea, which turns pixels into fractions of the screen.
 */
#include "game/ui/PinToSafeArea.h"

#include <charconv>

#include "engine/core/Chars.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {
namespace {
// Shortest text that reads back as the same float: 100 stays "100", not "100.000000".
std::string Number(float value) {
    char buffer[32];
    auto [end, ec] = engine::FormatFloat(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Exact comparison is enough, because LastSafeArea is a plain copy of an earlier value and not a
// computed one.
bool Same(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void PinToSafeArea::Reflect(engine::Reflector& r) {
    r.Field("Panel", Panel);
    // The four parts of the last area are given to the reflector with a getter only.
    r.Property<float>("LastSafeAreaX", [this] { return LastSafeArea.x; });
    r.Property<float>("LastSafeAreaY", [this] { return LastSafeArea.y; });
    r.Property<float>("LastSafeAreaWidth", [this] { return LastSafeArea.width; });
    r.Property<float>("LastSafeAreaHeight", [this] { return LastSafeArea.height; });
    r.Method("Refresh", [this] { Refresh(); });
}

void PinToSafeArea::Awake() {
    // Has to come before Refresh, which writes the anchors through Panel.
    Panel = engine::Ref<engine::RectTransform>(Owner().GetComponentShared<engine::RectTransform>());
    Refresh();
}

void PinToSafeArea::Update() { Refresh(); }

void PinToSafeArea::Refresh() {
    engine::Rect safeArea = GetSafeArea();
    // LastSafeArea starts as all zeros, so the first area that is not all zeros counts as a
    // change.
    if (!Same(safeArea, LastSafeArea)) ApplySafeArea(safeArea);
}

engine::Rect PinToSafeArea::GetSafeArea() const { return GetWorld().GetScreen().SafeArea(); }

void PinToSafeArea::ApplySafeArea(engine::Rect r) {
    // Stored before the size check, so an unusable screen is warned about once per area and not on
    // every frame.
    LastSafeArea = r;
    const engine::Screen& screen = GetWorld().GetScreen();
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    // Both sizes are divisors below, so zero or less ends the call with the anchors untouched.
    if (!(w > 0 && h > 0)) {
        engine::Log::Warning("PinToSafeArea: screen of " + std::to_string(screen.width) + " x " +
                             std::to_string(screen.height) + " pixels, safe area not applied");
        return;
    }
    if (auto panel = Panel.Lock()) {
        // On a screen of 1000 x 2000 with an area at y 100, 1000 wide and 1800 high, the anchors
        // become (0, 0.05) and (1, 0.95). The panel's offsets are not changed and still apply on
        // top of them.
        panel->anchorMin = {r.x / w, r.y / h};
        panel->anchorMax = {(r.x + r.width) / w, (r.y + r.height) / h};
    }
    engine::Log::Info("New safe area applied to " + Owner().name + ": x=" + Number(r.x) + ", y=" + Number(r.y) +
                      ", w=" + Number(r.width) + ", h=" + Number(r.height) +
                      " on full extents w=" + std::to_string(screen.width) + ", h=" + std::to_string(screen.height));
}

}  // namespace game
