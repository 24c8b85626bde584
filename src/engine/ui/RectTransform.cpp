/*
 * Computes where a UI element lies on the canvas from its anchors, pivot, position and size delta.
 * CanvasRect finds the parent rectangle by walking up the hierarchy, then layout::Within places
 * the element in it. Rectangles are worked out anew on each call, so edits to the fields need no
 * refresh step.
 */
#include "engine/ui/RectTransform.h"

#include "engine/reflect/Reflector.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace {

constexpr Rect REFERENCE_RECT{0, 0, 1080, 1920};

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// The rectangle the anchors are fractions of: the nearest ancestor that is the
// canvas or has a rect. Plain objects in between are skipped.
Rect ParentRect(const GameObject& object) {
    for (const GameObject* p = object.GetTransform().Parent(); p; p = p->GetTransform().Parent()) {
        if (const Canvas* canvas = p->GetComponent<Canvas>()) return {0, 0, canvas->Size().x, canvas->Size().y};
        // This recurses: the ancestor's CanvasRect calls ParentRect in turn, until a canvas or the
        // top of the hierarchy ends the chain. The cost of a call therefore grows with nesting
        // depth.
        if (const RectTransform* rect = RectTransform::Of(*p)) return rect->CanvasRect();
    }
    // Outside every canvas (a template being laid out): the reference canvas.
    return REFERENCE_RECT;
}

}  // namespace

void RectTransform::Reflect(Reflector& r) {
    r.Property<float>(
        "anchoredX", [this] { return anchoredPosition.x; }, [this](float v) { anchoredPosition.x = v; });
    r.Property<float>(
        "anchoredY", [this] { return anchoredPosition.y; }, [this](float v) { anchoredPosition.y = v; });
    r.Property<float>(
        "sizeDeltaX", [this] { return sizeDelta.x; }, [this](float v) { sizeDelta.x = v; });
    r.Property<float>(
        "sizeDeltaY", [this] { return sizeDelta.y; }, [this](float v) { sizeDelta.y = v; });
    r.Property<float>("width", [this] { return CanvasRect().width; });
    r.Property<float>("height", [this] { return CanvasRect().height; });
}

Vec2 RectTransform::OffsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }

Vec2 RectTransform::OffsetMax() const { return anchoredPosition + Mul(sizeDelta, Vec2{1 - pivot.x, 1 - pivot.y}); }

// Inverse of OffsetMin and OffsetMax for the current pivot. The size must be set first because the
// position is derived from it. Offsets {10, 20} and {-10, -20} with a centred pivot give sizeDelta
// {-20, -40} and position {0, 0}.
void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    anchoredPosition = offsetMin + Mul(sizeDelta, pivot);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Zero offsets give zero size delta and position whatever the pivot, which is left as it was.
    SetOffsets({0, 0}, {0, 0});
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 newPivot) {
    // Equal anchors span nothing, so sizeDelta becomes the full size of the element.
    anchorMin = anchorMax = anchor;
    pivot = newPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

Rect RectTransform::CanvasRect() const {
    auto owner = OwnerShared();
    if (!owner) return {0, 0, sizeDelta.x, sizeDelta.y};
    // On the canvas object itself the anchors and size delta are ignored.
    if (const Canvas* canvas = owner->GetComponent<Canvas>()) return {0, 0, canvas->Size().x, canvas->Size().y};
    return layout::Within(*this, ParentRect(*owner));
}

RectTransform* RectTransform::Of(const GameObject& object) { return object.GetComponent<RectTransform>(); }

namespace layout {

Rect Within(const RectTransform& rect, const Rect& parent) {
    Vec2 parentSize{parent.width, parent.height};
    Vec2 lower = parent.Min() + Mul(parentSize, rect.anchorMin);
    Vec2 upper = parent.Min() + Mul(parentSize, rect.anchorMax);
    // sizeDelta is added to the anchor span, so a negative value insets a stretched element. The
    // sum is not clamped and can go below zero.
    Vec2 size = upper - lower + rect.sizeDelta;
    Vec2 reference = lower + Mul(upper - lower, rect.pivot);
    // The pivot sets both the reference point between the anchors and the point of the element
    // placed there. Default fields in a 1080 x 1920 parent at the origin give reference {540, 960}
    // and corner {490, 910}.
    Vec2 corner = reference + rect.anchoredPosition - Mul(size, rect.pivot);
    return {corner.x, corner.y, size.x, size.y};
}

}  // namespace layout
}  // namespace engine
