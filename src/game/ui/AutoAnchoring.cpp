/*
 * Converts between the offsets, anchors and size of a rect, using the size of its parent.
 * ParentRect supplies that size from a canvas or a parent rect, and both setters check it before
 * they write, so a refused call changes nothing. Refusals are logged with the name of the rect's
 * owner.
 */
#include "game/ui/AutoAnchoring.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace game {
namespace {
// Apply divides by these sizes, so zero has to be refused along with infinity and NaN.
bool Usable(float size) { return std::isfinite(size) && size > 0; }

std::string NameOf(const engine::RectTransform& rect) {
    auto owner = rect.OwnerShared();
    return owner ? owner->name : std::string("a detached rect");
}
}  // namespace

std::optional<engine::Rect> AutoAnchoring::ParentRect(const engine::RectTransform& rect) {
    auto owner = rect.OwnerShared();
    engine::GameObject* parent = owner ? owner->GetTransform().Parent() : nullptr;
    if (!parent) return std::nullopt;
    // A canvas is tried first and counts as a rectangle at the origin with the canvas's size.
    if (const auto* canvas = parent->GetComponent<engine::Canvas>())
        return engine::Rect{0, 0, canvas->Size().x, canvas->Size().y};
    if (const auto* parentRect = engine::RectTransform::Of(*parent)) return parentRect->CanvasRect();
    return std::nullopt;
}

bool AutoAnchoring::Apply(engine::RectTransform& rect) {
    std::optional<engine::Rect> parent = ParentRect(rect);
    if (!parent || !Usable(parent->width) || !Usable(parent->height)) {
        engine::Log::Warning("AutoAnchoring: " + NameOf(rect) + " has no parent of some size; left as it is");
        return false;
    }
    // Both offsets are read before the anchors, offsets and pivot are overwritten below.
    const engine::Vec2 offsetMin = rect.OffsetMin(), offsetMax = rect.OffsetMax();
    // An offset becomes a fraction of the parent: with a parent 200 wide and both anchors at 0,
    // offsets of 50 and 150 give anchors 0.25 and 0.75.
    rect.anchorMin = {rect.anchorMin.x + offsetMin.x / parent->width, rect.anchorMin.y + offsetMin.y / parent->height};
    rect.anchorMax = {rect.anchorMax.x + offsetMax.x / parent->width, rect.anchorMax.y + offsetMax.y / parent->height};
    rect.SetOffsets({0, 0}, {0, 0});
    rect.pivot = {0.5f, 0.5f};
    return true;
}

bool AutoAnchoring::SetWidthWithCurrentAnchors(engine::RectTransform& rect, float width) {
    if (!std::isfinite(width)) {
        engine::Log::Warning("AutoAnchoring: no width for " + NameOf(rect));
        return false;
    }
    const float spread = rect.anchorMax.x - rect.anchorMin.x;
    float parentWidth = 0;
    // Anchors that coincide add no width of their own, so such a rect needs no parent.
    if (spread != 0) {
        std::optional<engine::Rect> parent = ParentRect(rect);
        if (!parent || !std::isfinite(parent->width)) {
            engine::Log::Warning("AutoAnchoring: " + NameOf(rect) + " stretches without a parent; width unchanged");
            return false;
        }
        parentWidth = parent->width;
    }
    // sizeDelta is what the width adds to the anchored span. For width 300, a parent 400 wide and
    // anchors 0.25 and 0.75, the span is 200 and sizeDelta.x becomes 100.
    rect.sizeDelta.x = width - parentWidth * spread;
    return true;
}

}  // namespace game
