#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

// Layout of a UI element inside its parent's rectangle: anchors (fractions of the
// parent), pivot (fraction of itself), anchored position and size delta, in
// canvas units. Later siblings draw on top.
class RectTransform : public Behaviour<RectTransform> {
public:
    static constexpr const char* TYPE_NAME = "RectTransform";
    void Reflect(Reflector& r) override;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // Fills the parent (anchors 0..1, no offsets).
    void Stretch();
    // Anchored at one point of the parent with a fixed size.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

    // The rectangle in canvas units, from the canvas or the nearest parent rect.
    Rect CanvasRect() const;
    // The rect of `object`, or nullptr when it has none.
    static RectTransform* Of(const GameObject& object);
};

}  // namespace engine
