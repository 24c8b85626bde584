#pragma once
#include "engine/reflect/Reflector.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

// Draws a zombie's health bar in the 3D scene: the fill image holds the share
// (the Enemy tweens it) and a mesh bar of full length `width` follows it,
// shrinking toward one end.
class HealthBarView : public engine::Behaviour<HealthBarView> {
public:
    static constexpr const char* TYPE_NAME = "HealthBarView";
    void Update() override;
    void Reflect(engine::Reflector& r) override {
        r.Field("fill", fill);
        r.Field("bar", bar);
        r.Field("width", width);
    }

    engine::Ref<engine::Image> fill;
    engine::Ref<engine::GameObject> bar;
    float width = 1;
};

}  // namespace game
