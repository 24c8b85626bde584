#pragma once
#include "engine/scene/GameObject.h"

namespace content {

// Hides its object again `seconds` of real time after each time it is shown:
// the island's building signs come and go on a tap.
class HideAfter : public engine::Behaviour<HideAfter> {
public:
    static constexpr const char* TYPE_NAME = "HideAfter";
    void Reflect(engine::Reflector& r) override;
    void OnEnable() override;
    void Update() override;

    float seconds = 3;

private:
    float left = 0;
};

}  // namespace content
