#pragma once
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Keeps a UI panel inside the part of the screen no notch or system bar covers:
// its anchors follow the safe area as fractions of the full screen.
class PinToSafeArea : public engine::Behaviour<PinToSafeArea> {
public:
    static constexpr const char* TYPE_NAME = "PinToSafeArea";
    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Update() override;

    // Applies the safe area when it differs from the last one applied.
    void Refresh();
    // The screen's safe area in pixels, origin bottom-left, as the front end
    // reported it to the world's screen.
    virtual engine::Rect GetSafeArea() const;
    void ApplySafeArea(engine::Rect r);

    engine::Ref<engine::RectTransform> Panel;
    engine::Rect LastSafeArea{0, 0, 0, 0};
};

}  // namespace game
