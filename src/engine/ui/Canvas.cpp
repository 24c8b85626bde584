/*
 * Converts between screen pixels and canvas units and reports the canvas size and safe area.
 * ScaleFactor compares the screen with referenceResolution, and the other conversions go through
 * its result. Nothing is stored between calls, so a changed screen or reference takes effect at
 * the next call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// UISystem::FindCanvas looks through the world's tracked canvases, so it depends on this
// registration.
void Canvas::Awake() { GetWorld().Track(*this); }

void Canvas::Reflect(Reflector& r) {
    // These three are derived values, registered with a getter alone.
    r.Property<float>("scaleFactor", [this] { return ScaleFactor(); });
    r.Property<float>("width", [this] { return Size().x; });
    r.Property<float>("height", [this] { return Size().y; });
}

float Canvas::ScaleFactor() const {
    auto owner = OwnerShared();
    World* world = owner ? owner->GetWorld() : nullptr;
    if (!world) return 1;  // a template: laid out at the reference size
    const Screen& screen = world->GetScreen();
    if (screen.width <= 0 || screen.height <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // The smaller ratio keeps the whole reference area on screen. With the default reference, a
    // 1080 x 2400 screen gives min(1, 1.25) = 1, so Size returns 1080 x 2400.
    float scale = std::min(static_cast<float>(screen.width) / referenceResolution.x,
                           static_cast<float>(screen.height) / referenceResolution.y);
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

Vec2 Canvas::Size() const {
    auto owner = OwnerShared();
    World* world = owner ? owner->GetWorld() : nullptr;
    if (!world || world->GetScreen().width <= 0 || world->GetScreen().height <= 0) return referenceResolution;
    return ScreenToCanvas(
        {static_cast<float>(world->GetScreen().width), static_cast<float>(world->GetScreen().height)});
}

// ScaleFactor returns a positive value on every path, so this never divides by zero.
Vec2 Canvas::ScreenToCanvas(Vec2 screenPixels) const { return screenPixels * (1 / ScaleFactor()); }

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * ScaleFactor(); }

void GraphicRaycaster::Reflect(Reflector& r) {
    r.Property<bool>(
        "enabled", [this] { return Enabled(); }, [this](bool v) { SetEnabled(v); });
}

Rect Canvas::SafeArea() const {
    auto owner = OwnerShared();
    World* world = owner ? owner->GetWorld() : nullptr;
    if (!world) return {0, 0, referenceResolution.x, referenceResolution.y};
    const Rect pixels = world->GetScreen().SafeArea();
    // The conversion is a pure scale with no offset, so it suits the corner and the size alike.
    const Vec2 corner = ScreenToCanvas(pixels.Min());
    const Vec2 size = ScreenToCanvas({pixels.width, pixels.height});
    return {corner.x, corner.y, size.x, size.y};
}

}  // namespace engine
