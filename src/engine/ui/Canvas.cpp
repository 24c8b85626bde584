/*
 * Converts between screen pixels and canvas units through one number, ScaleFactor. It is worked
 * out from the world's screen on each call, so a resize shows at the next one. Size and both
 * conversions build on it, and SafeArea uses it to turn pixel insets into units. Without a world
 * or a usable screen the scale is 1 and the size is the reference.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void Canvas::Awake() { GetWorld().Track(*this); }

void Canvas::Reflect(Reflector& r) {
    // All three have a getter only, since they are derived from the screen and the reference size.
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
    // The smaller ratio lets the whole reference area fit. On a 1536 x 2048 screen the ratios are
    // about 1.42 and 1.07; the second wins and the canvas measures 1440 x 1920 units.
    float scale = std::min(static_cast<float>(screen.width) / referenceResolution.x,
                           static_cast<float>(screen.height) / referenceResolution.y);
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

Vec2 Canvas::Size() const {
    auto owner = OwnerShared();
    World* world = owner ? owner->GetWorld() : nullptr;
    if (!world || world->GetScreen().width <= 0 || world->GetScreen().height <= 0) return referenceResolution;
    return ScreenToCanvas({static_cast<float>(world->GetScreen().width), static_cast<float>(world->GetScreen().height)});
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPixels) const { return screenPixels * (1 / ScaleFactor()); }

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * ScaleFactor(); }

void GraphicRaycaster::Reflect(Reflector& r) {
    r.Property<bool>("enabled", [this] { return Enabled(); }, [this](bool v) { SetEnabled(v); });
}

Rect Canvas::SafeArea() const {
    Vec2 size = Size();
    const SafeInsets& insets = GetWorld().GetSafeInsets();
    const Screen& screen = GetWorld().GetScreen();
    float scale = ScaleFactor();
    if (scale <= 0) return {0, 0, size.x, size.y};
    // An inset beyond half the screen would leave nothing of it.
    auto units = [scale](float pixels, int side) { return std::clamp(pixels, 0.0f, static_cast<float>(side) / 2) / scale; };
    // At scale 2, an inset of 120 pixels takes 60 units.
    float left = units(insets.left, screen.width), right = units(insets.right, screen.width);
    float bottom = units(insets.bottom, screen.height), top = units(insets.top, screen.height);
    return {left, bottom, size.x - left - right, size.y - bottom - top};
}

}  // namespace engine
