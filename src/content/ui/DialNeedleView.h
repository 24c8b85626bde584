#pragma once
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace content {

// Draws the multiplier needle: the canvas lays out upright rectangles only, so
// a row of dots is laid along the angle the needle's transform is turned to.
class DialNeedleView : public engine::Behaviour<DialNeedleView> {
public:
    static constexpr const char* TYPE_NAME = "DialNeedleView";
    void Reflect(engine::Reflector& r) override;
    void Update() override;

    // Where a point `radius` out from the hub lies for a needle turned to z degrees
    // (0 straight up, positive to the left).
    static engine::Vec2 PointAt(float z, float radius);

    engine::Ref<engine::GameObject> needle;
    std::vector<engine::Ref<engine::RectTransform>> dots;  // hub outwards
    float spacing = 30;                                    // between the dots' centres
};

}  // namespace content
