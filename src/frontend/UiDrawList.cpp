/*
 * Flattens canvases into a list of drawing commands with rects, tints and font sizes already
 * worked out. Build walks the object tree twice: FindTinted first collects the graphics that
 * buttons grey or darken, then Builder::Visit lays out each object inside its parent's rect and
 * appends its commands. The first walk must be complete before the second, because a button may
 * tint a graphic that is drawn earlier than the button itself. Layout stays in canvas units;
 * scaling to pixels happens as each object is drawn.
 */
#include "frontend/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace frontend {
namespace {

using engine::GameObject;
using engine::Rect;

// The finite test matters for infinity, which would pass the comparison. Callers check the
// graphic's own alpha, before any tint.
bool Drawable(const engine::Color& c) { return std::isfinite(c.a) && c.a > 0.002f; }

bool Sized(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
           r.width > 0 && r.height > 0;
}

// The graphic a button tints: its target, else its own image.
const engine::Graphic* TintedBy(const engine::Button& button) {
    // Without a live target this falls back to the button's own object, which may have no graphic
    // either; FindTinted skips that null.
    if (auto target = button.targetGraphic.Lock()) return target.get();
    return button.Owner().GetComponent<engine::Graphic>();
}

// The graphics of buttons that cannot be pressed, and of those held down.
void FindTinted(const GameObject& object, std::unordered_set<const engine::Graphic*>& greyed,
                std::unordered_set<const engine::Graphic*>& held) {
    // Leaves out inactive subtrees, just as Visit does.
    if (!object.ActiveSelf()) return;
    for (const auto& c : object.Components()) {
        auto* button = dynamic_cast<const engine::Button*>(c.get());
        if (!button || !button->Enabled()) continue;
        const engine::Graphic* graphic = TintedBy(*button);
        if (!graphic) continue;
        // The sets are independent: a graphic can be in both, and when buttons share one, a single
        // non-interactable button is enough to grey it.
        if (!button->interactable) greyed.insert(graphic);
        if (button->IsPressed()) held.insert(graphic);
    }
    for (const auto& child : object.GetTransform().Children()) FindTinted(*child, greyed, held);
}

// Shrinking follows the object that holds the button, while tinting follows the target graphic, so
// the two can affect different objects.
bool IsPressedButton(const GameObject& object) {
    const auto* button = object.GetComponent<engine::Button>();
    return button && button->Enabled() && button->IsPressed();
}

// A held button sinks a little into the screen, its caption with it.
Rect Pressed(const Rect& r) {
    // Half the lost size goes to each side, which keeps the centre: a width of 200 moves in by 6
    // and becomes 188.
    const float dx = r.width * (1 - UiDrawList::PRESSED_SCALE) * 0.5f;
    const float dy = r.height * (1 - UiDrawList::PRESSED_SCALE) * 0.5f;
    return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

// Appends to the caller's vector through a reference, so that vector must outlive the builder.
// `greyed` and `held` have to be filled before Visit.
class Builder {
public:
    Builder(float scale, std::vector<UiCommand>& out) : scale(scale), out(out) {}
    std::unordered_set<const engine::Graphic*> greyed;
    std::unordered_set<const engine::Graphic*> held;

    void Visit(const GameObject& object, const Rect& parentRect, bool isRoot) {
        if (!object.ActiveSelf()) return;
        Rect rect = parentRect;
        // An object without a RectTransform draws nothing itself but passes its parent's rect on
        // to its children.
        const engine::RectTransform* own = engine::RectTransform::Of(object);
        // The canvas object covers the whole canvas; the rest lay out in their parent.
        if (own && !isRoot) rect = engine::layout::Within(*own, parentRect);
        // Must come before Draw and the children, so that both use the smaller rect.
        if (own && IsPressedButton(object)) rect = Pressed(rect);
        if (own) Draw(object, rect);
        for (const auto& child : object.GetTransform().Children()) Visit(*child, rect, false);
    }

private:
    void Draw(const GameObject& object, const Rect& rect) {
        Rect pixels = UiDrawList::ToPixels(rect, scale);
        if (!Sized(pixels)) return;
        // Component order decides what lies on top within one object.
        for (const auto& c : object.Components()) {
            if (!c->Enabled()) continue;
            if (auto* image = dynamic_cast<const engine::Image*>(c.get()))
                AddImage(*image, pixels);
            else if (auto* label = dynamic_cast<const engine::Label*>(c.get()))
                AddLabel(*label, pixels);
        }
    }

    // Looks graphics up by address, which works because both walks see the same live objects. A
    // graphic in both sets is greyed first and then darkened.
    engine::Color Tinted(const engine::Graphic& g) const {
        engine::Color c = greyed.count(&g) ? UiDrawList::Disabled(g.color) : g.color;
        return held.count(&g) ? UiDrawList::Held(c) : c;
    }

    void AddImage(const engine::Image& image, const Rect& pixels) {
        if (!Drawable(image.color)) return;
        // Written as a negation so that a NaN amount counts as empty.
        if (image.filled && !(image.fillAmount > 0)) return;
        UiCommand cmd;
        cmd.kind = UiCommand::KIND::IMAGE;
        cmd.pixels = pixels;
        cmd.color = Tinted(image);
        cmd.sprite = image.sprite;
        float radius = std::isfinite(image.cornerRadius) ? std::max(0.0f, image.cornerRadius * scale) : 0;
        // An image of 40 by 20 pixels gets a radius of at most 10.
        cmd.cornerRadius = std::min(radius, std::min(pixels.width, pixels.height) * 0.5f);
        cmd.filled = image.filled;
        cmd.fillMethod = image.fillMethod;
        cmd.fillAmount = engine::Clamp01(image.fillAmount);
        out.push_back(std::move(cmd));
    }

    void AddLabel(const engine::Label& label, const Rect& pixels) {
        if (!Drawable(label.color) || label.text.empty()) return;
        float size = label.fontSize * scale;
        // Text under one pixel is dropped: font size 20 at scale 0.04 gives 0.8.
        if (!std::isfinite(size) || size < 1) return;
        UiCommand cmd;
        cmd.kind = UiCommand::KIND::LABEL;
        cmd.pixels = pixels;
        cmd.color = Tinted(label);
        cmd.text = label.text;
        cmd.pixelSize = size;
        cmd.alignment = label.alignment;
        cmd.bold = label.bold;
        out.push_back(std::move(cmd));
    }

    float scale;
    std::vector<UiCommand>& out;
};

}  // namespace

// The result points into the caller's string and is valid only as long as that is. A bare
// "camera:" also gives an empty tag, the same as no prefix.
std::string_view UiDrawList::CameraViewTag(std::string_view sprite) {
    if (sprite.substr(0, CAMERA_VIEW_PREFIX.size()) != CAMERA_VIEW_PREFIX) return {};
    return sprite.substr(CAMERA_VIEW_PREFIX.size());
}

Rect UiDrawList::ToPixels(const Rect& r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

// Moves each channel halfway to the average, then darkens all three by the one factor
// DISABLED_TINT.r: pure red (1, 0, 0) becomes about (0.4, 0.1, 0.1).
engine::Color UiDrawList::Disabled(engine::Color c) {
    float grey = (c.r + c.g + c.b) / 3;
    auto mix = [&](float v) { return (v + grey) * 0.5f * DISABLED_TINT.r; };
    return {mix(c.r), mix(c.g), mix(c.b), c.a * DISABLED_TINT.a};
}

engine::Color UiDrawList::Held(engine::Color c) {
    return {c.r * PRESSED_SHADE, c.g * PRESSED_SHADE, c.b * PRESSED_SHADE, c.a};
}

std::vector<UiCommand> UiDrawList::Build(const engine::Canvas& canvas) {
    std::vector<UiCommand> out;
    const GameObject& root = canvas.Owner();
    Builder builder(canvas.ScaleFactor(), out);
    FindTinted(root, builder.greyed, builder.held);
    Rect whole{0, 0, canvas.Size().x, canvas.Size().y};
    builder.Visit(root, whole, true);
    return out;
}

std::vector<UiCommand> UiDrawList::Build(engine::World& world) {
    std::vector<UiCommand> out;
    for (const engine::Canvas* canvas : world.Tracked<engine::Canvas>()) {
        if (!canvas->IsActiveAndEnabled()) continue;
        std::vector<UiCommand> part = Build(*canvas);
        // Later canvases land after earlier ones and so draw over them. Moving the commands avoids
        // copying their strings.
        out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return out;
}

}  // namespace frontend
