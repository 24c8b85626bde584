#pragma once
#include <optional>

#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Rectangle helpers for content that is sized in code: a rect laid out with
// offsets can be turned into one that keeps its place and size but from then on
// stretches with its parent.
class AutoAnchoring {
public:
    // Moves the offsets of `rect` into its anchors (offsets 0, pivot centred).
    // False, with a warning and `rect` unchanged, when the parent has no usable size.
    static bool Apply(engine::RectTransform& rect);
    // Gives `rect` the horizontal size `width` (canvas units) without touching its
    // anchors; the pivot point stays where it is.
    static bool SetWidthWithCurrentAnchors(engine::RectTransform& rect, float width);
    // The rectangle of the parent of `rect`, or nothing when it has no rect parent.
    static std::optional<engine::Rect> ParentRect(const engine::RectTransform& rect);
};

}  // namespace game
