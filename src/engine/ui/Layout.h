#pragma once
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine::layout {

// The rect of `rect` inside a parent rectangle, both in canvas units. Shared by
// RectTransform::CanvasRect and the raycast, which lays out the tree top-down.
Rect Within(const RectTransform& rect, const Rect& parent);

}  // namespace engine::layout
