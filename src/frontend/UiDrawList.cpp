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

bool Drawable(const engine::Color& c) { return std::isfinite(c.a) && c.a > 0.002f; }

bool Sized(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
           r.width > 0 && r.height > 0;
}

// The graphics of buttons that cannot be pressed; a button without a target tints its own image.
void FindGreyed(const GameObject& object, std::unordered_set<const engine::Graphic*>& out) {
    if (!object.ActiveSelf()) return;
    for (const auto& c : object.Components()) {
        auto* button = dynamic_cast<const engine::Button*>(c.get());
        if (!button || !button->Enabled() || button->interactable) continue;
        if (auto target = button->targetGraphic.Lock()) out.insert(target.get());
        else if (auto* own = object.GetComponent<engine::Graphic>()) out.insert(own);
    }
    for (const auto& child : object.GetTransform().Children()) FindGreyed(*child, out);
}

class Builder {
public:
    Builder(float scale, std::vector<UiCommand>& out) : scale(scale), out(out) {}
    std::unordered_set<const engine::Graphic*> greyed;

    void Visit(const GameObject& object, const Rect& parentRect, bool isRoot) {
        if (!object.ActiveSelf()) return;
        Rect rect = parentRect;
        const engine::RectTransform* own = engine::RectTransform::Of(object);
        // The canvas object covers the whole canvas; the rest lay out in their parent.
        if (own && !isRoot) rect = engine::layout::Within(*own, parentRect);
        if (own) Draw(object, rect);
        for (const auto& child : object.GetTransform().Children()) Visit(*child, rect, false);
    }

private:
    void Draw(const GameObject& object, const Rect& rect) {
        Rect pixels = UiDrawList::ToPixels(rect, scale);
        if (!Sized(pixels)) return;
        for (const auto& c : object.Components()) {
            if (!c->Enabled()) continue;
            if (auto* image = dynamic_cast<const engine::Image*>(c.get())) AddImage(*image, pixels);
            else if (auto* label = dynamic_cast<const engine::Label*>(c.get())) AddLabel(*label, pixels);
        }
    }

    engine::Color Tinted(const engine::Graphic& g) const {
        return greyed.count(&g) ? UiDrawList::Disabled(g.color) : g.color;
    }

    void AddImage(const engine::Image& image, const Rect& pixels) {
        if (!Drawable(image.color)) return;
        if (image.filled && !(image.fillAmount > 0)) return;
        UiCommand cmd;
        cmd.kind = UiCommand::KIND::IMAGE;
        cmd.pixels = pixels;
        cmd.color = Tinted(image);
        cmd.sprite = image.sprite;
        float radius = std::isfinite(image.cornerRadius) ? std::max(0.0f, image.cornerRadius * scale) : 0;
        cmd.cornerRadius = std::min(radius, std::min(pixels.width, pixels.height) * 0.5f);
        cmd.filled = image.filled;
        cmd.fillMethod = image.fillMethod;
        cmd.fillAmount = engine::Clamp01(image.fillAmount);
        out.push_back(std::move(cmd));
    }

    void AddLabel(const engine::Label& label, const Rect& pixels) {
        if (!Drawable(label.color) || label.text.empty()) return;
        float size = label.fontSize * scale;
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

std::string_view UiDrawList::CameraViewTag(std::string_view sprite) {
    if (sprite.substr(0, CAMERA_VIEW_PREFIX.size()) != CAMERA_VIEW_PREFIX) return {};
    return sprite.substr(CAMERA_VIEW_PREFIX.size());
}

Rect UiDrawList::ToPixels(const Rect& r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

engine::Color UiDrawList::Disabled(engine::Color c) {
    float grey = (c.r + c.g + c.b) / 3;
    auto mix = [&](float v) { return (v + grey) * 0.5f * DISABLED_TINT.r; };
    return {mix(c.r), mix(c.g), mix(c.b), c.a * DISABLED_TINT.a};
}

std::vector<UiCommand> UiDrawList::Build(const engine::Canvas& canvas) {
    std::vector<UiCommand> out;
    const GameObject& root = canvas.Owner();
    Builder builder(canvas.ScaleFactor(), out);
    FindGreyed(root, builder.greyed);
    Rect whole{0, 0, canvas.Size().x, canvas.Size().y};
    builder.Visit(root, whole, true);
    return out;
}

std::vector<UiCommand> UiDrawList::Build(engine::World& world) {
    std::vector<UiCommand> out;
    for (const engine::Canvas* canvas : world.FindObjectsOfType<engine::Canvas>()) {
        if (!canvas->IsActiveAndEnabled()) continue;
        std::vector<UiCommand> part = Build(*canvas);
        out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return out;
}

}  // namespace frontend
