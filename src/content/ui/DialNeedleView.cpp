/*
 * Each update reads the needle's z angle and moves the dots onto a line from the hub at that
 * angle, doing nothing when the needle is gone.
 */
#include "content/ui/DialNeedleView.h"

#include <cmath>

#include "engine/reflect/Reflector.h"

namespace content {

void DialNeedleView::Reflect(engine::Reflector& r) {
    r.Field("needle", needle);
    r.Refs("dots", dots);
    r.Field("spacing", spacing);
}

// At 90 degrees this gives {-radius, 0}, straight left.
engine::Vec2 DialNeedleView::PointAt(float z, float radius) {
    constexpr float DEG = 3.14159265358979f / 180.0f;
    return {-std::sin(z * DEG) * radius, std::cos(z * DEG) * radius};
}

void DialNeedleView::Update() {
    auto n = needle.Lock();
    if (!n) return;
    const float z = n->GetTransform().LocalEulerAngles().z;
    for (size_t i = 0; i < dots.size(); i++)
        if (auto dot = dots[i].Lock()) dot->anchoredPosition = PointAt(z, spacing * static_cast<float>(i + 1));
}

}  // namespace content
